#include "sports/computer_mallet.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace sports {

void ComputerMallet::start() {
  body_ = getComponent<engine::RigidBody>();
  if (!body_) engine::log("ComputerMallet on '" + object().path() + "': no RigidBody; the mallet cannot move");
}

void ComputerMallet::fixedUpdate() {
  engine::RigidBody* body = body_.tryGet();
  if (!body) return;
  engine::Vec2 at = body->position();
  engine::Vec2 goal = home;
  if (engine::RigidBody* p = puck.tryGet()) {
    engine::Vec2 puckAt = p->position();
    bool inMyHalf = puckAt.x >= areaMin.x && puckAt.x <= areaMax.x;
    goal = inMyHalf ? puckAt : engine::Vec2{home.x, home.y + 0.5f * (puckAt.y - home.y)};
  }
  goal = {std::clamp(goal.x, areaMin.x, areaMax.x), std::clamp(goal.y, areaMin.y, areaMax.y)};
  engine::Vec2 way = goal - at;
  float reach = speed * runtime().time().fixedDeltaTime;
  float length = way.length();
  if (length > reach) way = way * (reach / length);
  body->moveTo(at + way);
}

}  // namespace sports
