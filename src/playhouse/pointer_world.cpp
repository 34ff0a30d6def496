/*
 * Turns the pointer's screen position into a world point; the overload without a camera looks up
 * the main one and forwards.
 */
#include "playhouse/pointer_world.h"

#include <stdexcept>

#include "engine/render/camera.h"
#include "engine/core/runtime.h"

namespace playhouse {

engine::Vec3 pointerWorldPoint(const engine::Camera& camera, engine::Runtime& runtime, float depth) {
  engine::Vec2 screen = runtime.input().position();
  return camera.screenToWorld(engine::Vec3{screen.x, screen.y, depth});
}

engine::Vec3 pointerWorldPoint(engine::Runtime& runtime, float depth) {
  // Looked up at each call, so a change of main camera takes effect at the next one.
  engine::Camera* camera = runtime.mainCamera();
  if (!camera) throw std::runtime_error("no main camera (an enabled Camera tagged \"MainCamera\") in the scene");
  return pointerWorldPoint(*camera, runtime, depth);
}

}  // namespace playhouse
