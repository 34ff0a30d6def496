#pragma once
// A trigger that counts a ball entering it as a goal for `side` of its
// match. With `onlyFalling` only a ball moving downwards counts (a basket's
// trigger below the rim). A shot in flight (FlickShot) learns it scored.
#include <string>

#include "engine/physics/collider.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "sports/match_score.h"

namespace sports {

class GoalZone : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<GoalZone>& c) {
    using G = GoalZone;
    c.field("match", &G::match)
        .field("side", &G::side)
        .field("ballTag", &G::ballTag)
        .field("onlyFalling", &G::onlyFalling)
        .field("onGoal", &G::onGoal);
  }

  engine::Ref<MatchScore> match;
  int side = 0;
  std::string ballTag = "Ball";
  bool onlyFalling = false;
  engine::Callbacks onGoal;  // effects at the goal: a net shake, sparkles

  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace sports
