#include "sports/computer_mallet.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace sports {

void ComputerMallet::start() {
  body_ = getComponent<engine::RigidBody>();
  if (!body_) engine::log("ComputerMallet on '" + object().path() + "': no RigidBody; the mallet cannot move");
}

namespace {

float radiusOf(const engine::Component& c) {
  const auto* circle = c.getComponent<engine::CircleCollider>();
  return circle ? circle->bounds().width / 2 : 0;
}

// How far past the puck's centre the mallet aims, so that it strikes through
// a resting puck instead of stopping against it.
constexpr float kFollowThrough = 0.5f;
constexpr float kStillSpeed = 0.3f;  // rink units a second
constexpr float kShotSpeed = 2.5f;

}  // namespace

// The puck is the computer's to play wherever its mallet can touch it, which
// reaches a little over the edge of its own area: a puck left there would be
// out of both players' reach.
bool ComputerMallet::canReach(engine::Vec2 puckAt, float reach) const {
  return puckAt.x >= areaMin.x - reach && puckAt.x <= areaMax.x + reach;
}

// A puck wedged where the mallet cannot free it (in a corner, against the
// mallet itself) would lie there for the rest of the match: after a while it
// is given back to the child, at rest on the child's side.
bool ComputerMallet::givesBack(engine::RigidBody& p, float reach) {
  bool lying = canReach(p.position(), reach) && p.velocity().length() < kStillSpeed;
  still_ = lying ? still_ + runtime().time().fixedDeltaTime : 0;
  if (still_ < giveBackAfter) return false;
  still_ = 0;
  p.teleport(giveBackSpot);
  return true;
}

// A fast puck on its way to the goal is not chased: the mallet keeps to its
// slow sway across the goal mouth, so a child's straight shot can get past.
bool ComputerMallet::shotComing(const engine::RigidBody& p) const {
  float towardGoal = home.x >= p.position().x ? p.velocity().x : -p.velocity().x;
  return towardGoal > kShotSpeed;
}

engine::Vec2 ComputerMallet::guardSpot() const {
  if (!(swayPeriod > 0)) return home;
  double phase = runtime().time().time * 2 * 3.14159265358979 / swayPeriod;
  return {home.x, home.y + sway * static_cast<float>(std::sin(phase))};
}

void ComputerMallet::fixedUpdate() {
  engine::RigidBody* body = body_.tryGet();
  if (!body) return;
  engine::Vec2 at = body->position();
  engine::Vec2 goal = home;
  if (engine::RigidBody* p = puck.tryGet()) {
    engine::Vec2 puckAt = p->position();
    float reach = 0.9f * (radiusOf(*this) + radiusOf(*p));
    if (givesBack(*p, reach)) return;
    if (canReach(puckAt, reach) && !shotComing(*p)) {
      engine::Vec2 through = puckAt - at;
      float length = through.length();
      goal = length > 0 ? puckAt + through * (kFollowThrough / length) : puckAt;
    } else {
      goal = guardSpot();
    }
  }
  goal = {std::clamp(goal.x, areaMin.x, areaMax.x), std::clamp(goal.y, areaMin.y, areaMax.y)};
  engine::Vec2 way = goal - at;
  float reach = speed * runtime().time().fixedDeltaTime;
  float length = way.length();
  if (length > reach) way = way * (reach / length);
  body->moveTo(at + way);
}

}  // namespace sports
