/*
 * Turns first-try successes into one to three stars and writes a star count only when it beats the
 * stored one.
 */
#include "math/round_score.h"

#include "engine/storage/preferences.h"

namespace math {

int starsFor(int rightFirstTime, int problems) {
  // Without this guard, 0 of 0 would pass the first comparison and earn three stars.
  if (problems <= 0) return 1;
  // Whole-number comparisons, so 9 of 10 is exactly nine tenths.
  if (rightFirstTime * 10 >= problems * 9) return 3;
  if (rightFirstTime * 10 >= problems * 6) return 2;
  return 1;
}

int rememberBest(engine::Preferences& prefs, const std::string& key, int stars) {
  if (key.empty()) return stars;
  const int best = prefs.getInt(key);
  if (stars <= best) return best;
  prefs.setInt(key, stars);
  return stars;
}

}  // namespace math
