#include "sports/flick_shot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/physics.h"

#include "engine/core/log.h"
#include "engine/ui/ui_events.h"
#include "sports/pointer.h"

namespace sports {

namespace {
// A flick shorter than this (world units) counts as a tap.
constexpr float kTapLength = 0.3f;
constexpr float kStoppedSpeed = 0.15f;
// A helped flick of kMiddleFlick world units flies the lob exactly; shorter
// or longer ones up to kFlickSpan away fly it up to kAimSpread short or long.
constexpr float kMiddleFlick = 2.5f, kFlickSpan = 2, kAimSpread = 0.04f;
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
    shoot(flick.length() < kTapLength ? tapShot : flicked(flick));
  }
}

engine::Vec2 FlickShot::flicked(engine::Vec2 flick) const {
  const engine::Vec2 plain = flick * power;
  const engine::RigidBody* body = body_.tryGet();
  if (!(aimHelp > 0) || !body) return plain;
  constexpr float kDegrees = 180.f / 3.14159265f;
  const engine::Vec2 from = body->position(), to = aimAt - from;
  const float off = std::fabs(std::remainder(std::atan2(flick.y, flick.x) - std::atan2(to.y, to.x), 6.2831853f));
  if (off * kDegrees > aimHelp || std::fabs(to.x) < 0.1f) return plain;
  // The speed whose arc at the lob angle passes through the aim point.
  const float g = -runtime().physics().world().gravity().y * body->gravityScale;
  const float angle = lobAngle / kDegrees, dx = std::fabs(to.x);
  const float rise = dx * std::tan(angle) - to.y;
  if (!(g > 0) || !(rise > 0)) return plain;
  float needed = std::sqrt(g * dx * dx / (2 * std::cos(angle) * std::cos(angle) * rise));
  // The air slows the ball on its way: as much faster as it loses over the flight.
  const float drag = body->linearDamping * dx / (needed * std::cos(angle));
  if (drag > 1e-4f) needed *= drag / (1 - std::exp(-drag));
  const float strength = 1 + kAimSpread * std::clamp((flick.length() - kMiddleFlick) / kFlickSpan, -1.f, 1.f);
  const float speed = needed * strength;
  return {std::copysign(speed * std::cos(angle), to.x), speed * std::sin(angle)};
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
    // The first half second is exempt, so a slow launch is not taken for a stop.
    bool stopped = !body || (flown > 0.5 && body->velocity().length() < kStoppedSpeed);
    if (stopped || flown >= shotTime) break;
  }
  inFlight_ = false;
  onSettle.invoke();
  // Read after onSettle, so a binding that counts there can still call scored().
  if (!scored_) onMiss.invoke();
  co_await engine::wait(resetDelay);
  if (auto* body = body_.tryGet()) body->teleport(home_);
  shotRunning_ = false;
  onReset.invoke();
}

}  // namespace sports
