#pragma once
// One "find it" round of a board: a few different items of the board asked
// in turn. A tap on the asked item finds it and the round goes on to the
// next; any other tap is a wrong one and the same item is asked again. The
// round is over once every item asked is found; how it went is read from the
// wrong taps on the way.
#include <vector>

#include "levels/level_track.h"

namespace engine {
class Random;
}

namespace playzone {

class FindRound {
 public:
  static constexpr int kAsked = 5;
  // Wrong taps in a round: at most the first went well, from the second on it did not.
  static constexpr int kGoodAtMost = 1;
  static constexpr int kBadFrom = 6;

  // Draws kAsked different items of 0..items-1 (all of them on a smaller board).
  void begin(engine::Random& random, int items);
  // Forgets the round (a board left half played).
  void drop();

  bool playing() const { return !order_.empty() && !done(); }
  bool done() const { return !order_.empty() && found_ >= static_cast<int>(order_.size()); }
  // The item asked for now; -1 when no round plays.
  int asked() const;

  enum class Answer { FoundFirstTime, Found, Wrong };
  Answer answer(int item);

  int found() const { return found_; }
  int wrongTaps() const { return wrong_; }
  // How the finished round went (Neither before its end).
  levels::Outcome outcome() const;

 private:
  std::vector<int> order_;
  int found_ = 0;
  int wrong_ = 0;
  bool missedThisOne_ = false;
};

}  // namespace playzone
