/*
 * Reads and moves a child's level through up to four preference keys per family: the level, two
 * run counters and an optional fixed level. A fixed level wins over the reached one and stops
 * roundEnded() before it touches the runs. Stored levels are held to the ladder on reading, so a
 * ladder that gets shorter still yields a valid rung.
 */
#include "levels/level_track.h"

#include <algorithm>

#include "engine/storage/preferences.h"

namespace levels {

// Both arguments are kept as references, so the store and the ladder must outlive the track.
LevelTrack::LevelTrack(engine::Preferences& prefs, const Ladder& ladder) : prefs_(prefs), ladder_(ladder) {}

namespace {
// For the family "math" this gives "level_math" for the level itself and "level_math_up" for the
// run of successes.
std::string keyOf(const Ladder& ladder, const char* part) {
  return std::string(kLevelKeyPrefix) + std::string(ladder.family) + part;
}
int reachedOf(const engine::Preferences& prefs, const Ladder& ladder) {
  return std::clamp(prefs.getInt(keyOf(ladder, ""), 1), 1, ladder.top());
}
}  // namespace

int fixedLevelOf(const engine::Preferences& prefs, const Ladder& ladder) {
  const int f = prefs.getInt(keyOf(ladder, "_fixed"));
  return f <= 0 ? 0 : std::min(f, ladder.top());
}

int levelOf(const engine::Preferences& prefs, const Ladder& ladder) {
  const int f = fixedLevelOf(prefs, ladder);
  return f > 0 ? f : reachedOf(prefs, ladder);
}

std::string LevelTrack::key(const char* part) const { return keyOf(ladder_, part); }
int LevelTrack::reached() const { return reachedOf(prefs_, ladder_); }
int LevelTrack::fixedLevel() const { return fixedLevelOf(prefs_, ladder_); }
int LevelTrack::level() const { return levelOf(prefs_, ladder_); }

void LevelTrack::fix(int level) {
  if (level <= 0) {
    prefs_.deleteKey(key("_fixed"));
    return;
  }
  prefs_.setInt(key("_fixed"), std::min(level, ladder_.top()));
}

Move LevelTrack::roundEnded(Outcome outcome) {
  if (fixedLevel() > 0) return Move::Stay;
  // A success clears the misses and a miss clears the successes; Neither clears both. With upAfter
  // 2 and a stored run of 1, a success makes 2: level 1 becomes 2 and both runs go back to 0.
  int ups = outcome == Outcome::Success ? prefs_.getInt(key("_up")) + 1 : 0;
  int downs = outcome == Outcome::Miss ? prefs_.getInt(key("_down")) + 1 : 0;
  const int at = reached();
  Move move = Move::Stay;
  if (ups >= ladder_.upAfter && at < ladder_.top()) {
    prefs_.setInt(key(""), at + 1);
    move = Move::Up;
  } else if (downs >= ladder_.downAfter && at > 1) {
    prefs_.setInt(key(""), at - 1);
    move = Move::Down;
  }
  // A move starts both runs afresh; so does a run that cannot move further.
  if (move != Move::Stay || ups >= ladder_.upAfter) ups = 0;
  if (move != Move::Stay || downs >= ladder_.downAfter) downs = 0;
  store(key("_up"), ups);
  store(key("_down"), downs);
  return move;
}

// Each write reaches the disk; a run that stays as it was need not.
void LevelTrack::store(const std::string& k, int value) {
  if (prefs_.getInt(k) != value || (value != 0 && !prefs_.hasKey(k))) prefs_.setInt(k, value);
}

void LevelTrack::forget() {
  // With its key gone, the reached level reads as the default 1 again.
  for (const char* part : {"", "_up", "_down"}) prefs_.deleteKey(key(part));
}

}  // namespace levels
