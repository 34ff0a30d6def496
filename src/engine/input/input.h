#pragma once
#include <vector>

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

// A finger beyond the first on a touch screen: it presses what is under it
// where it went down and releases that when it lifts. It never moves the
// pointer, so it cannot break a drag of the first finger.
struct ExtraTouch {
  int id = 0;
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
  void extraDown(int id, Vec2 screen);
  void extraUp(int id);

  // The extra fingers that went down, and the ids of those that lifted, this frame.
  const std::vector<ExtraTouch>& extraDowns() const { return extraDowns_; }
  const std::vector<int>& extraUps() const { return extraUps_; }

  void beginFrame();

 private:
  PointerState current_;
  std::vector<ExtraTouch> extraDowns_, pendingExtraDowns_;
  std::vector<int> extraUps_, pendingExtraUps_;
  bool pendingDown_ = false, pendingUp_ = false, pendingHeld_ = false;
  Vec2 pendingPos_{};
};

}  // namespace engine
