#include "levels/level_track.h"

#include <algorithm>

#include "engine/preferences.h"

namespace levels {

LevelTrack::LevelTrack(engine::Preferences& prefs, const Ladder& ladder) : prefs_(prefs), ladder_(ladder) {}

std::string LevelTrack::key(const char* part) const {
  return std::string(kLevelKeyPrefix) + std::string(ladder_.family) + part;
}

int LevelTrack::reached() const { return std::clamp(prefs_.getInt(key(""), 1), 1, ladder_.top()); }

int LevelTrack::fixedLevel() const {
  const int f = prefs_.getInt(key("_fixed"));
  return f <= 0 ? 0 : std::min(f, ladder_.top());
}

int LevelTrack::level() const {
  const int f = fixedLevel();
  return f > 0 ? f : reached();
}

void LevelTrack::fix(int level) {
  if (level <= 0) {
    prefs_.deleteKey(key("_fixed"));
    return;
  }
  prefs_.setInt(key("_fixed"), std::min(level, ladder_.top()));
}

Move LevelTrack::roundEnded(Outcome outcome) {
  if (fixedLevel() > 0) return Move::Stay;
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
  for (const char* part : {"", "_up", "_down"}) prefs_.deleteKey(key(part));
}

}  // namespace levels
