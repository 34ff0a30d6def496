#pragma once
// One child's figures for the grown-ups' progress page, read from the child's
// preference store: minutes played per day over the last two weeks, the
// activities played most, stars, the letters and numbers once picked right at
// the first try, math accuracy by topic and the level reached in each family.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Preferences;
}

namespace progress {

inline constexpr int kDaysShown = 14;

struct Activity {
  std::string_view name;
  int visits;
};

struct Topic {
  std::string_view name;
  int asked;
  int right;  // at the first try
};

struct Level {
  std::string_view title;
  int level;
  int top;
  bool fixed;  // a grown-up holds it there
};

struct Figures {
  std::vector<int> minutesPerDay;      // kDaysShown days up to today, oldest first
  std::vector<Activity> mostPlayed;    // played at least once, most visits first
  int stars = 0;
  std::vector<bool> letters;           // A to Z
  std::vector<bool> numbers;           // 0 to 20
  std::vector<Topic> math;             // topics played, in a fixed order
  std::vector<Level> levels;           // every family's
};

Figures figuresOf(const engine::Preferences& prefs, std::time_t today);

}  // namespace progress
