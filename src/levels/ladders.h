#pragma once
// The ladders of levels, one per activity family: what each level changes and
// when a child moves between them. Level 1 is always the scene as it is drawn;
// a family reads the amount of the level a child is on when a round begins.
#include <span>
#include <string_view>

namespace levels {

struct Rung {
  int level;
  // What a grown-up reads about this level.
  std::string_view change;
  // The family's own measure at this level: tiles a side, a factor on the
  // numbers' range, the balloons' speed and so on (see each family's row).
  float amount;
};

struct Ladder {
  std::string_view family;   // the key under which a child's level is kept
  std::string_view title;    // what a grown-up reads
  // Rounds that move: this many successes in a row go up a level, this many
  // misses in a row go down one. A round that is neither breaks both runs.
  int upAfter;
  int downAfter;
  std::span<const Rung> rungs;  // level 1 first, one rung per level

  int top() const { return static_cast<int>(rungs.size()); }
  // The rung of `level`, held to 1..top().
  const Rung& rung(int level) const;
};

// Every family's ladder.
std::span<const Ladder> ladders();
// The ladder of `family`, or nullptr.
const Ladder* ladder(std::string_view family);

}  // namespace levels
