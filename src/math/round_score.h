#pragma once
// How a finished round is scored and remembered. Every round earns at least
// one star: nothing a child does reads as failure.
#include <string>

namespace engine {
class Preferences;
}

namespace math {

// 3 stars for nine tenths right at the first try, 2 for six tenths, else 1.
int starsFor(int rightFirstTime, int problems);

// Keeps the larger of `stars` and the stored best under `key`; returns the best.
// An empty key remembers nothing and returns `stars`.
int rememberBest(engine::Preferences& prefs, const std::string& key, int stars);

}  // namespace math
