/*
 * Gathers a child's figures from the preference store into plain data and writes nothing back.
 * Minutes, stars, letters, numbers, math and levels come through the helpers of platform and
 * levels; visit counts are read directly by key.
 */
#include "progress/progress_figures.h"

#include <algorithm>
#include <array>

#include "engine/storage/preferences.h"
#include "levels/answers.h"
#include "levels/level_track.h"
#include "platform/play_time.h"

namespace progress {

namespace {
struct VisitKey {
  const char* key;  // the hub's visit counter
  std::string_view name;
};

// The keys are looked up exactly as spelt, mixed case included. Activity keeps views of these
// names, which stay valid because they are literals.
constexpr std::array<VisitKey, 10> kVisits{{
    {"clickedForWholeGame", "Play Zone"},
    {"PlayHouse", "Play House"},
    {"mathcount", "Math"},
    {"paintcount", "Painting"},
    {"cartooncount", "Cartoons"},
    {"airhockeycount", "Air Hockey"},
    {"basketballcount", "Basketball"},
    {"bowlingcount", "Bowling"},
    {"FootballCount", "Football"},
    {"dartcount", "Darts"},
}};

constexpr std::array<std::string_view, 9> kTopics{"plus", "minus", "times", "divide", "missing",
                                                  "root", "more",  "tens",  "count"};
}  // namespace

Figures figuresOf(const engine::Preferences& prefs, std::time_t today) {
  Figures f;
  f.minutesPerDay = platform::PlayTime::minutesPerDay(prefs, today, kDaysShown);
  for (const auto& v : kVisits)
    if (int n = prefs.getInt(v.key); n > 0) f.mostPlayed.push_back({v.name, n});
  // Ties keep the order of kVisits: Math 3, Painting 3 and Darts 5 become Darts, Math, Painting.
  std::stable_sort(f.mostPlayed.begin(), f.mostPlayed.end(),
                   [](const Activity& a, const Activity& b) { return a.visits > b.visits; });
  f.stars = levels::stars(prefs);
  for (int l = 0; l < levels::kLetters; ++l) f.letters.push_back(levels::letterKnown(prefs, l));
  // The upper bound is inclusive, so 0 has an entry and each index is the number itself.
  for (int n = 0; n <= levels::kHighestNumber; ++n) f.numbers.push_back(levels::numberKnown(prefs, n));
  for (std::string_view t : kTopics)
    if (int asked = levels::mathAsked(prefs, t); asked > 0) f.math.push_back({t, asked, levels::mathRight(prefs, t)});
  for (const auto& ladder : levels::ladders())
    f.levels.push_back({ladder.title, levels::levelOf(prefs, ladder), ladder.top(), levels::fixedLevelOf(prefs, ladder) > 0});
  return f;
}

}  // namespace progress
