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

  // Step 4: pushes transforms, advances the world, then delivers trigger
  // enters to both objects.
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

  void add(Collider& c) { colliders_.push_back(&c); }
  void remove(Collider& c);
  void clearPointer() { pressed_ = nullptr; }

 private:
  void syncAll();
  FrameContext& frame_;
  PhysicsWorld world_;
  std::vector<Collider*> colliders_;
  Ref<Collider> pressed_;
};

}  // namespace engine
