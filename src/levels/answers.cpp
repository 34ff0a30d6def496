/*
 * Keeps a child's results as integers in the preference store passed in: a 1 under its own key for
 * a letter or number once got right, and running totals for math and stars. Nothing is held here
 * between calls, so writers and readers meet only through the key text.
 */
#include "levels/answers.h"

#include <algorithm>
#include <limits>

#include "engine/storage/preferences.h"

namespace levels {

namespace {
// These strings are the saved format: a changed prefix leaves results already stored unread.
std::string letterKey(int letter) { return "right_letter_" + std::to_string(letter); }
std::string numberKey(int number) { return "right_number_" + std::to_string(number); }
std::string askedKey(std::string_view topic) { return "math_asked_" + std::string(topic); }
std::string rightKey(std::string_view topic) { return "math_right_" + std::string(topic); }

// Counts stop at the largest number the store holds instead of wrapping round.
void add(engine::Preferences& prefs, const std::string& key, int amount) {
  if (amount <= 0) return;
  // The sum is taken in long long because int addition could overflow: 2147483647 + 5 is stored as
  // 2147483647.
  const long long sum = static_cast<long long>(prefs.getInt(key)) + amount;
  prefs.setInt(key, static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max())));
}

void mark(engine::Preferences& prefs, const std::string& key) {
  if (prefs.getInt(key) != 1) prefs.setInt(key, 1);
}
}  // namespace

void letterRightFirstTime(engine::Preferences& prefs, int letter) {
  if (letter >= 0 && letter < kLetters) mark(prefs, letterKey(letter));
}

void numberRightFirstTime(engine::Preferences& prefs, int number) {
  // Here the upper bound counts too, so 20 is kept and 21 ignored, while letters stop below
  // kLetters.
  if (number >= 0 && number <= kHighestNumber) mark(prefs, numberKey(number));
}

bool letterKnown(const engine::Preferences& prefs, int letter) { return prefs.getInt(letterKey(letter)) == 1; }
bool numberKnown(const engine::Preferences& prefs, int number) { return prefs.getInt(numberKey(number)) == 1; }

void mathRound(engine::Preferences& prefs, std::string_view topic, int asked, int rightFirstTime) {
  add(prefs, askedKey(topic), asked);
  // Right answers are held to the problems asked: 7 right of 5 adds 5. The inner max keeps the
  // upper bound from dropping below 0, which std::clamp does not allow.
  add(prefs, rightKey(topic), std::clamp(rightFirstTime, 0, std::max(asked, 0)));
}

int mathAsked(const engine::Preferences& prefs, std::string_view topic) { return prefs.getInt(askedKey(topic)); }
int mathRight(const engine::Preferences& prefs, std::string_view topic) { return prefs.getInt(rightKey(topic)); }

void starsEarned(engine::Preferences& prefs, int earned) { add(prefs, "stars_earned", earned); }
int stars(const engine::Preferences& prefs) { return prefs.getInt("stars_earned"); }

}  // namespace levels
