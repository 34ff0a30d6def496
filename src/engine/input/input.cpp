#include "engine/input/input.h"

namespace engine {

void Input::pointerDown(Vec2 screen) {
  pendingDown_ = true;
  pendingHeld_ = true;
  pendingPos_ = screen;
}

void Input::pointerMove(Vec2 screen) { pendingPos_ = screen; }

void Input::pointerUp(Vec2 screen) {
  pendingUp_ = true;
  pendingHeld_ = false;
  pendingPos_ = screen;
}

void Input::beginFrame() {
  current_.wentDown = false;
  current_.wentUp = false;
  current_.position = pendingPos_;
  if (pendingDown_) {
    // A press and release between two frames: the press this frame, the
    // release on the next, so every press is seen held for one frame.
    pendingDown_ = false;
    current_.wentDown = true;
    current_.held = true;
    return;
  }
  if (pendingUp_) {
    pendingUp_ = false;
    current_.wentUp = true;
  }
  current_.held = pendingHeld_;
}

}  // namespace engine
