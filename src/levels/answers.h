#pragma once
// What a child got right, kept in the child's preference store for the
// grown-ups' progress page: the letters and numbers picked right at the first
// try (a grid that fills), each math topic's problems and first-try answers,
// and the stars earned.
#include <string>
#include <string_view>

namespace engine {
class Preferences;
}

namespace levels {

// Letters are 0 (A) to 25 (Z); numbers 0 to kHighestNumber.
inline constexpr int kLetters = 26;
inline constexpr int kHighestNumber = 20;

// Marks a letter or number as once picked right at the first try; others are ignored.
void letterRightFirstTime(engine::Preferences& prefs, int letter);
void numberRightFirstTime(engine::Preferences& prefs, int number);
bool letterKnown(const engine::Preferences& prefs, int letter);
bool numberKnown(const engine::Preferences& prefs, int number);

// Adds a finished round of `topic` ("plus", "minus", ...): problems asked and right at the first try.
void mathRound(engine::Preferences& prefs, std::string_view topic, int asked, int rightFirstTime);
int mathAsked(const engine::Preferences& prefs, std::string_view topic);
int mathRight(const engine::Preferences& prefs, std::string_view topic);

void starsEarned(engine::Preferences& prefs, int stars);
int stars(const engine::Preferences& prefs);

}  // namespace levels
