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

void Input::extraDown(int id, Vec2 screen) { pendingExtraDowns_.push_back({id, screen}); }

void Input::extraUp(int id) { pendingExtraUps_.push_back(id); }

void Input::beginFrame() {
  // As for the pointer: a finger that went down and up between two frames
  // presses this frame and releases on the next.
  extraDowns_.swap(pendingExtraDowns_);
  pendingExtraDowns_.clear();
  extraUps_.clear();
  std::vector<int> later;
  for (int id : pendingExtraUps_) {
    bool downNow = false;
    for (const ExtraTouch& t : extraDowns_) downNow = downNow || t.id == id;
    (downNow ? later : extraUps_).push_back(id);
  }
  pendingExtraUps_.swap(later);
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
