/*
 * Keeps the tally of one round: both kinds of release feed it, and outcome() works out the verdict
 * afresh at each call.
 */
#include "playhouse/numbers/counting_round.h"

namespace playhouse {

int CountingRound::current() const {
  for (int s = 0; s < kStages; ++s)
    if (!done_[s]) return s;
  return kStages - 1;
}

void CountingRound::letGoAstray() {
  ++astray_;
  strayed_[current()] = true;
}

bool CountingRound::letGoRight(int stage) {
  if (stage < 0 || stage >= kStages || done_[stage]) return false;
  done_[stage] = true;
  return !strayed_[stage];
}

std::optional<levels::Outcome> CountingRound::outcome() const {
  // Tested before completion, so the sixth stray release gives Miss even with stages left.
  if (astray_ >= kAstrayForBad) return levels::Outcome::Miss;
  if (!finished()) return std::nullopt;
  return astray_ <= kAstrayForGood ? levels::Outcome::Success : levels::Outcome::Neither;
}

}  // namespace playhouse
