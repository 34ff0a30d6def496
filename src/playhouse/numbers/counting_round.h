#pragma once
// One game of the nine counting stages as the child's ladder sees it: which
// stages are done, the releases on a wrong card, and which counts were found
// with the ball's first letting go on a card. A release anywhere but on a
// card is the child taking a new grip and counts for nothing.
#include <optional>

#include "levels/level_track.h"

namespace playhouse {

class CountingRound {
 public:
  static constexpr int kStages = 9;
  // A round went well when finished with at most this many releases on a wrong card...
  static constexpr int kAstrayForGood = 2;
  // ...and badly with at least this many, finished or not.
  static constexpr int kAstrayForBad = 6;

  // The stage on screen: the first one not done.
  int current() const;
  // The ball was let go on a wrong card of the current stage.
  void letGoAstray();
  // The ball was let go after a touch of `stage`'s right card. True the
  // first time, when no release on a wrong card of that stage came before.
  bool letGoRight(int stage);

  bool finished() const { return done_[kStages - 1]; }
  int astray() const { return astray_; }

  // What the round counts for as it stands, when it is finished or left:
  // nothing for a glance (left with few releases astray).
  std::optional<levels::Outcome> outcome() const;

 private:
  bool done_[kStages] = {};
  bool strayed_[kStages] = {};
  int astray_ = 0;
};

}  // namespace playhouse
