#include "sports/flick_shot.h"

#include "engine/core/log.h"
#include "engine/ui/ui_events.h"
#include "sports/pointer.h"

namespace sports {

namespace {
// A flick shorter than this (world units) counts as a tap.
constexpr float kTapLength = 0.3f;
constexpr float kStoppedSpeed = 0.15f;
}  // namespace

void FlickShot::start() {
  body_ = getComponent<engine::RigidBody>();
  if (!body_) engine::log("FlickShot on '" + object().path() + "': no RigidBody; the ball cannot be shot");
  home_ = transform().position().xy();
}

void FlickShot::update() {
  auto& rt = runtime();
  auto at = pointerWorld(rt);
  if (!at) return;
  if (rt.input().wentDown() && !rt.ui().pointerOverUi()) {
    pressing_ = true;
    pressAt_ = *at;
  }
  if (rt.input().wentUp() && pressing_) {
    pressing_ = false;
    engine::Vec2 flick = *at - pressAt_;
    shoot(flick.length() < kTapLength ? tapShot : flick * power);
  }
}

void FlickShot::Shoot() { shoot(tapShot); }

void FlickShot::shoot(engine::Vec2 velocity) {
  engine::RigidBody* body = body_.tryGet();
  if (!body || shotRunning_) return;
  float speed = velocity.length();
  if (speed > maxSpeed) velocity = velocity * (maxSpeed / speed);
  body->setVelocity(velocity);
  shotRunning_ = inFlight_ = true;
  scored_ = false;
  onShot.invoke();
  startRoutine(flight());
}

engine::Routine FlickShot::flight() {
  double began = runtime().time().time;
  for (;;) {
    co_await engine::nextFrame();
    double flown = runtime().time().time - began;
    engine::RigidBody* body = body_.tryGet();
    bool stopped = !body || (flown > 0.5 && body->velocity().length() < kStoppedSpeed);
    if (stopped || flown >= shotTime) break;
  }
  inFlight_ = false;
  onSettle.invoke();
  if (!scored_) onMiss.invoke();
  co_await engine::wait(resetDelay);
  if (auto* body = body_.tryGet()) body->teleport(home_);
  shotRunning_ = false;
  onReset.invoke();
}

}  // namespace sports
