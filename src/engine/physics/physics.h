#pragma once
// The scene's physics: the world of colliders, the fixed-step trigger pass,
// queries, and the pointer callbacks on colliders (frame step 5).
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics_world.h"
#include "engine/core/ref.h"

namespace engine {

class Collider;
class RigidBody;
class Component;
struct FrameContext;
class Input;
class Camera;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec2 point{};
  explicit operator bool() const { return collider != nullptr; }
};

class Physics {
 public:
  explicit Physics(FrameContext& frame) : frame_(frame) {}

  PhysicsWorld& world() { return world_; }

  // Step 4: pushes the transforms that changed, advances the world, writes
  // the poses of simulated bodies back, then delivers trigger enters and
  // then collision enters to both objects.
  void step(float dt);
  // The topmost collider containing a world point (highest sorting order
  // of the object's sprite, then nearest to the camera, then newest).
  Collider* overlapPoint(Vec2 world);
  std::vector<Collider*> overlapPointAll(Vec2 world);
  // Zero distance behaves as a point query at the origin.
  RaycastHit raycast(Vec2 origin, Vec2 direction, float distance);

  // Step 5: press, drag and release on the collider under the pointer, as
  // seen through the camera `findCamera` gives on a press (none: no press);
  // then the presses and releases of the extra fingers.
  void dispatchPointer(const Input& input, const std::function<Camera*()>& findCamera);

  // Ends a press that will get no release of its own (the application goes
  // to the background, the scene is replaced): the held object's components
  // get their release now, so flags raised on press do not stay raised.
  void releaseHeld();

  // A collider takes part from awake to on destroy; a new one is pushed at
  // the next step or query.
  void add(Collider& c);
  void remove(Collider& c);
  // The collider changed (moved, reshaped, made a trigger or not): it is
  // pushed at the next step or query, in the order colliders were added.
  void queue(Collider& c);
  // The scene's objects are about to be torn down: when every body belongs
  // to a collider that goes with them, the world lets them go at once.
  void sceneEnding();
  // Bodies: a new one takes its fields at the next step; from then on only
  // dynamic and kinematic ones are looked at every step (refresh a static
  // one after editing it from code).
  void add(RigidBody& b) { fresh_.push_back(&b); }
  void remove(RigidBody& b);
  void refresh(RigidBody& b);
  void clearPointer() {
    pressed_ = nullptr;
    extraPressed_.clear();
  }

 private:
  struct Enter {
    Ref<Collider> a, b;
  };
  struct Contact {
    Ref<Collider> a, b;
    ContactInfo info;
  };
  void syncPending();
  void collectHits(Vec2 world);
  template <class Hook>
  void deliver(Collider& self, const char* where, bool toSelf, Hook&& hook);
  void callOnObject(Collider& col, void (Component::*hook)(), const char* where);
  FrameContext& frame_;
  PhysicsWorld world_;
  std::vector<Collider*> colliders_;  // registered, in no order
  // To push, with each one's order beside it; a removed one leaves a null.
  struct Pending {
    std::uint64_t order = 0;
    Collider* collider = nullptr;
  };
  std::vector<Pending> pending_;
  std::vector<Pending> pushing_;
  std::uint64_t nextOrder_ = 0;
  // Kept between steps so a steady step reaches the heap for none of them.
  std::vector<Enter> enters_;
  std::vector<Contact> contacts_;
  std::vector<void*> users_;
  std::vector<Collider*> hits_;
  std::vector<RigidBody*> fresh_;
  std::vector<RigidBody*> moving_;
  Ref<Collider> pressed_;
  std::map<int, Ref<Collider>> extraPressed_;  // by finger
};

}  // namespace engine
