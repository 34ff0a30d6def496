/*
 * Feeds pointer input to the runtime and runs the caller's frame function between the steps.
 */
#include "engine/ui/pointer_driver.h"

#include "engine/render/camera.h"
#include "engine/core/runtime.h"

namespace engine {

PointerDriver::PointerDriver(Runtime& runtime, std::function<void()> frame)
    : runtime_(runtime), frame_(std::move(frame)) {}

void PointerDriver::press(Vec2 screen) { runtime_.input().pointerDown(screen); }
void PointerDriver::move(Vec2 screen) { runtime_.input().pointerMove(screen); }
void PointerDriver::release(Vec2 screen) { runtime_.input().pointerUp(screen); }

void PointerDriver::tap(Vec2 screen) {
  press(screen);
  // Keeps press and release in separate frames.
  frame_();
  release(screen);
  frame_();
}

void PointerDriver::drag(Vec2 from, Vec2 to, int steps) {
  press(from);
  frame_();
  for (int i = 1; i <= steps; ++i) {
    // Four steps from 0 to 100 visit 25, 50, 75 and 100. With no steps the loop is skipped and the
    // release alone reaches the target.
    move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    frame_();
  }
  release(to);
  frame_();
}

std::optional<Vec2> PointerDriver::worldToScreen(Vec3 world) const {
  Camera* camera = runtime_.mainCamera();
  if (!camera) return std::nullopt;
  return camera->worldToScreen(world);
}

}  // namespace engine
