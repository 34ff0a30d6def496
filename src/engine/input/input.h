#pragma once
#include "engine/core/math.h"

namespace engine {

// The primary pointer (mouse or first finger) for this frame. Screen
// position in pixels, origin bottom left.
struct PointerState {
  bool held = false;
  bool wentDown = false;
  bool wentUp = false;
  Vec2 position{};
};

class Input {
 public:
  const PointerState& pointer() const { return current_; }
  bool held() const { return current_.held; }
  bool wentDown() const { return current_.wentDown; }
  bool wentUp() const { return current_.wentUp; }
  Vec2 position() const { return current_.position; }

  // Feeds from the platform (desktop events or the harness); the runtime
  // turns them into this frame's state at the start of the frame.
  void pointerDown(Vec2 screen);
  void pointerMove(Vec2 screen);
  void pointerUp(Vec2 screen);

  void beginFrame();

 private:
  PointerState current_;
  bool pendingDown_ = false, pendingUp_ = false, pendingHeld_ = false;
  Vec2 pendingPos_{};
};

}  // namespace engine
