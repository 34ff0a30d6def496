#pragma once
// One child's place on one family's ladder, kept in that child's preference
// store: the level, the runs of successes and misses that move it, and the
// level a grown-up fixed (0 when none). The level is read when a round
// begins and moved only when one ends, so nothing changes during a round.
#include <string>

#include "levels/ladders.h"

namespace engine {
class Preferences;
}

namespace levels {

enum class Outcome { Success, Miss, Neither };
enum class Move { Stay, Up, Down };

class LevelTrack {
 public:
  LevelTrack(engine::Preferences& prefs, const Ladder& ladder);

  // The fixed level when a grown-up set one, else the child's own; always 1..top().
  int level() const;
  const Rung& rung() const { return ladder_.rung(level()); }
  // The level the child reached by playing, whatever is fixed.
  int reached() const;
  int fixedLevel() const;
  // Fixes the level (held to the ladder); 0 lets the child's play move it again.
  void fix(int level);

  // Counts a finished round. A fixed level does not move, nor count runs.
  Move roundEnded(Outcome outcome);

  // Forgets the level and its runs (the fixed level stays: it is a grown-up's).
  void forget();

  const Ladder& ladder() const { return ladder_; }

 private:
  std::string key(const char* part) const;
  void store(const std::string& k, int value);

  engine::Preferences& prefs_;
  const Ladder& ladder_;
};

// Reading only: the level a child plays at (fixed or reached) and the fixed one (0: none).
int levelOf(const engine::Preferences& prefs, const Ladder& ladder);
int fixedLevelOf(const engine::Preferences& prefs, const Ladder& ladder);

// The preference key prefix of every level key, for pages that list them.
inline constexpr const char* kLevelKeyPrefix = "level_";

}  // namespace levels
