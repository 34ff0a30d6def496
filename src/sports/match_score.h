#pragma once
// The score of a match between the child (side 0) and the computer (side 1),
// or of the child alone in a shooting game. Each point calls the side's
// bindings (sounds, cheers); reaching `winScore` calls the win or the
// friendly end bindings and starts a new match. After a goal the ball, when
// set, is served again from the spot of the side that conceded.
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/physics/rigid_body.h"
#include "engine/time/routine.h"
#include "engine/ui/text.h"

namespace sports {

class MatchScore : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<MatchScore>& c) {
    using M = MatchScore;
    c.field("scoreTexts", &M::scoreTexts)
        .field("winScore", &M::winScore)
        .field("ball", &M::ball)
        .field("serveSpots", &M::serveSpots)
        .field("serveDelay", &M::serveDelay)
        .field("onChildScores", &M::onChildScores)
        .field("onComputerScores", &M::onComputerScores)
        .field("onChildWins", &M::onChildWins)
        .field("onComputerWins", &M::onComputerWins)
        .op("Goal", &M::Goal)
        .op("AddPoints", &M::AddPoints);
  }

  std::vector<engine::Ref<engine::Text>> scoreTexts;  // one per side
  int winScore = 0;                                   // 0: the match never ends
  engine::Ref<engine::RigidBody> ball;
  std::vector<engine::Vec2> serveSpots;  // per side: where the ball goes after that side conceded
  float serveDelay = 1;
  engine::Callbacks onChildScores, onComputerScores, onChildWins, onComputerWins;

  void start() override;
  // A goal for `side` (0 the child, 1 the computer); other sides are ignored with a log line.
  void Goal(int side);
  // Points for the child (darts, pins).
  void AddPoints(int points);
  int score(int side) const;
  int matchesWon(int side) const;

 private:
  void add(int side, int points);
  void show();
  engine::Routine serve(int conceding);

  int scores_[2] = {0, 0};
  int won_[2] = {0, 0};
};

}  // namespace sports
