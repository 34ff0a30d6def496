/*
 * Adds points per side, and on a win counts the match and clears both scores before the texts are
 * redrawn. Goal also starts a serve for the other side when a ball is set, while AddPoints only
 * scores for side 0.
 */
#include "sports/match_score.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace sports {

void MatchScore::start() { show(); }

int MatchScore::score(int side) const { return side == 0 || side == 1 ? scores_[side] : 0; }
int MatchScore::matchesWon(int side) const { return side == 0 || side == 1 ? won_[side] : 0; }

void MatchScore::Goal(int side) {
  if (side != 0 && side != 1) {
    engine::log("MatchScore.Goal(" + std::to_string(side) + "): sides are 0 (the child) and 1 (the computer)");
    return;
  }
  add(side, 1);
  if (ball) startRoutine(serve(1 - side));
}

void MatchScore::AddPoints(int points) {
  if (points > 0) add(0, points);
}

void MatchScore::add(int side, int points) {
  scores_[side] += points;
  (side == 0 ? onChildScores : onComputerScores).invoke();
  // The win bindings run while the final scores still stand; the reset comes after them. With
  // winScore 5, a side at 4 that gains 3 wins one match and the surplus is dropped.
  if (winScore > 0 && scores_[side] >= winScore) {
    ++won_[side];
    (side == 0 ? onChildWins : onComputerWins).invoke();
    scores_[0] = scores_[1] = 0;
  }
  show();
}

void MatchScore::show() {
  for (std::size_t i = 0; i < scoreTexts.size() && i < 2; ++i)
    if (auto* t = scoreTexts[i].tryGet()) t->text = std::to_string(scores_[i]);
}

// The ball waits off the table for a moment, so a goal reads as a goal.
engine::Routine MatchScore::serve(int conceding) {
  // A side without an entry in serveSpots is served at a default Vec2.
  engine::Vec2 spot = static_cast<std::size_t>(conceding) < serveSpots.size() ? serveSpots[conceding] : engine::Vec2{};
  if (auto* b = ball.tryGet()) b->teleport({spot.x, 40});
  co_await engine::wait(serveDelay);
  if (auto* b = ball.tryGet()) b->teleport(spot);
}

}  // namespace sports
