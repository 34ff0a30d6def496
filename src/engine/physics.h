#pragma once
// The scene's physics: the world of colliders, the fixed-step trigger pass,
// queries, and the pointer callbacks on colliders (frame step 5).
#include <functional>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/physics_world.h"
#include "engine/ref.h"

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
  // seen through the camera `findCamera` gives on a press (none: no press).
  void dispatchPointer(const Input& input, const std::function<Camera*()>& findCamera);

  // Ends a press that will get no release of its own (the application goes
  // to the background, the scene is replaced): the held object's components
  // get their release now, so flags raised on press do not stay raised.
  void releaseHeld();

  void add(Collider& c) {
    colliders_.push_back(&c);
    dirty_ = true;
  }
  void remove(Collider& c);
  // Bodies: a new one takes its fields at the next step; from then on only
  // dynamic and kinematic ones are looked at every step (refresh a static
  // one after editing it from code).
  void add(RigidBody& b) { fresh_.push_back(&b); }
  void remove(RigidBody& b);
  void refresh(RigidBody& b);
  void clearPointer() { pressed_ = nullptr; }
  // A collider changed in a way its transform does not show (shape, a new one).
  void markDirty() { dirty_ = true; }
  // The world wrote a transform itself (a body's pose); `before` is
  // Transform::changes() just before the write.
  void adopted(std::uint64_t before);

 private:
  void syncAll();
  void callOnObject(Collider& col, void (Component::*hook)(), const char* where);
  FrameContext& frame_;
  PhysicsWorld world_;
  std::vector<Collider*> colliders_;
  // Transform::changes() when every collider was last in step with its transform.
  std::uint64_t seenChanges_ = ~std::uint64_t{0};
  bool dirty_ = true;
  std::vector<RigidBody*> fresh_;
  std::vector<RigidBody*> moving_;
  Ref<Collider> pressed_;
};

}  // namespace engine
