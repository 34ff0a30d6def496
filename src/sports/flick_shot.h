#pragma once
// A ball the child shoots with a flick: press anywhere (not on a button),
// drag the way the ball should go and let go; a tap without a drag shoots
// `tapShot`. The shot ends when the ball has stopped or after `shotTime`;
// then a shot that did not score is met kindly (onMiss), and the ball comes
// back to where it started.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/physics/rigid_body.h"
#include "engine/time/routine.h"

namespace sports {

class FlickShot : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<FlickShot>& c) {
    using F = FlickShot;
    c.field("power", &F::power)
        .field("maxSpeed", &F::maxSpeed)
        .field("tapShot", &F::tapShot)
        .field("shotTime", &F::shotTime)
        .field("resetDelay", &F::resetDelay)
        .field("aimAt", &F::aimAt)
        .field("aimHelp", &F::aimHelp)
        .field("lobAngle", &F::lobAngle)
        .field("onShot", &F::onShot)
        .field("onSettle", &F::onSettle)
        .field("onMiss", &F::onMiss)
        .field("onReset", &F::onReset)
        .op("Shoot", &F::Shoot);
  }

  float power = 4;               // ball speed per world unit of flick
  float maxSpeed = 16;
  engine::Vec2 tapShot{0, 8};    // velocity of a tap
  float shotTime = 3;            // longest shot, seconds
  float resetDelay = 0.8f;
  // A small child flicks at the hoop, not along the arc that reaches it: a
  // flick within aimHelp degrees of the way to aimAt (world) becomes the lob
  // at lobAngle degrees that passes there, a little short or long as the
  // flick is soft or hard (up to 4 %). aimHelp 0: every flick flies as flicked.
  engine::Vec2 aimAt{};
  float aimHelp = 0;
  float lobAngle = 55;
  engine::Callbacks onShot, onSettle, onMiss, onReset;

  void start() override;
  void update() override;

  // Shoots at `tapShot`, as a tap does (scripts, a replay).
  void Shoot();
  // Shoots at a velocity (clamped to maxSpeed); ignored while a shot runs.
  void shoot(engine::Vec2 velocity);
  // The velocity a flick gives, with the aim help applied.
  engine::Vec2 flicked(engine::Vec2 flick) const;
  bool inFlight() const { return inFlight_; }
  bool ready() const { return !shotRunning_; }
  // A goal or a board counted this shot.
  void scored() { scored_ = true; }
  bool scoredThisShot() const { return scored_; }

 private:
  engine::Routine flight();

  engine::Ref<engine::RigidBody> body_;
  engine::Vec2 home_{};
  engine::Vec2 pressAt_{};
  bool pressing_ = false;
  bool shotRunning_ = false;
  bool inFlight_ = false;
  bool scored_ = false;
};

}  // namespace sports
