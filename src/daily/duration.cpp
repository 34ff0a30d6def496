#include "daily/duration.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "platform/services.h"

namespace daily {

namespace {
// What stands before the length: eight spaces, a slash, a space.
constexpr const char* kLengthPrefix = "        / ";
}  // namespace

std::string formatSeconds(double seconds) {
  // Beyond this the count no longer fits the text's purpose (or a long); show nothing rather than garbage.
  constexpr double kLargest = 1e15;
  if (!std::isfinite(seconds) || seconds <= 0 || seconds > kLargest) return "00:00";
  const long long whole = std::llround(seconds);  // halves away from zero
  std::string digits = std::to_string(whole);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  digits.insert(digits.size() - 2, ":");
  return digits;
}

void Duration::start() {
  platform::services().display.setOrientation(platform::ScreenOrientation::LandscapeLeft);
}

void Duration::update() {
  const auto* player = videoPlayer.get();
  durationtext->text = kLengthPrefix + formatSeconds(player->length());
  Remaintime->text = formatSeconds(player->time());
}

void Duration::StopVideo() { runtime().loadScene("MenuScene"); }

}  // namespace daily
