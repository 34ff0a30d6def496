/*
 * Adds the seconds of play reported to it to a per-day total in a preference store and reads the
 * totals back as minutes. add gathers in memory and calls flush at a threshold; a smaller
 * remainder stays in memory until someone calls flush.
 */
#include "platform/play_time.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/storage/preferences.h"

namespace platform {

namespace {
constexpr double kGather = 30;
constexpr std::time_t kDay = 24 * 60 * 60;
}  // namespace

PlayTime::PlayTime(Clock clock) : clock_(std::move(clock)) {}

std::time_t PlayTime::now() const { return clock_ ? clock_() : std::time(nullptr); }

std::string PlayTime::dayKey(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char buf[32];
  std::snprintf(buf, sizeof buf, "played_%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return buf;
}

void PlayTime::add(engine::Preferences& prefs, double seconds) {
  // The negated test also turns away NaN, which compares false with everything.
  if (!(seconds > 0) || seconds > kDay) return;
  if (gathering_ != &prefs) {
    gathering_ = &prefs;
    pending_ = 0;
  }
  pending_ += seconds;
  if (pending_ >= kGather) flush(prefs);
}

void PlayTime::flush(engine::Preferences& prefs) {
  if (gathering_ != &prefs || pending_ < 1) return;
  const std::string key = dayKey(now());
  // With 30.7 gathered, 30 is written and 0.7 stays for the next flush.
  const double whole = std::floor(pending_);
  const double total = static_cast<double>(prefs.getInt(key)) + whole;
  // Summed and capped as double, so the total cannot overflow int.
  prefs.setInt(key, static_cast<int>(std::min(total, static_cast<double>(std::numeric_limits<int>::max()))));
  pending_ -= whole;
}

std::vector<int> PlayTime::minutesPerDay(const engine::Preferences& prefs, std::time_t today, int days) {
  std::vector<int> out;
  for (int d = days - 1; d >= 0; --d) out.push_back(prefs.getInt(dayKey(today - d * kDay)) / 60);
  return out;
}

}  // namespace platform
