#pragma once
// Minutes of play per day, kept in the playing child's preference store under
// "played_YYYYMMDD" (seconds, local date). Seconds gather in memory and reach
// the store once half a minute has gathered, so a frame never waits on the disk.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Preferences;
}

namespace platform {

class PlayTime {
 public:
  using Clock = std::function<std::time_t()>;
  // An empty clock reads the system's.
  explicit PlayTime(Clock clock = {});

  // Counts `seconds` of play for the child whose store `prefs` is. A new
  // store (another child) starts a gathering of its own.
  void add(engine::Preferences& prefs, double seconds);
  // Writes what gathered so far.
  void flush(engine::Preferences& prefs);

  static std::string dayKey(std::time_t when);
  // Whole minutes on each of the `days` days up to and including `today`, oldest first.
  static std::vector<int> minutesPerDay(const engine::Preferences& prefs, std::time_t today, int days);

 private:
  std::time_t now() const;

  Clock clock_;
  const engine::Preferences* gathering_ = nullptr;
  double pending_ = 0;
};

}  // namespace platform
