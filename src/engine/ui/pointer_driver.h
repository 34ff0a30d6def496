#pragma once
// A finger on the runtime's pointer, for headless runs (replay scripts, the
// test harness): press, move and release at screen pixels (origin bottom
// left), taps and drags with a frame between their steps, and world points
// through the main camera.
#include <functional>
#include <optional>

#include "engine/core/math.h"

namespace engine {

class Runtime;

class PointerDriver {
 public:
  // `frame` runs one frame of the caller's own (its frame time, what it records after).
  PointerDriver(Runtime& runtime, std::function<void()> frame);

  // Each takes effect at the next frame.
  void press(Vec2 screen);
  void move(Vec2 screen);
  void release(Vec2 screen);
  // Press, a frame, release, a frame.
  void tap(Vec2 screen);
  // Press at `from`, a frame; `steps` moves in equal parts to `to`, a frame
  // after each; release at `to`, a frame.
  void drag(Vec2 from, Vec2 to, int steps);

  // Where the main camera shows `world`; nothing when the scene has no main camera.
  std::optional<Vec2> worldToScreen(Vec3 world) const;

 private:
  Runtime& runtime_;
  std::function<void()> frame_;
};

}  // namespace engine
