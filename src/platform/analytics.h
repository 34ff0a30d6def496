#pragma once
// Named custom events only: no parameters, and never a device or user
// identifier, so nothing recorded can single out a child.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void customEvent(std::string_view name) = 0;
};

using WallClock = std::function<std::chrono::system_clock::time_point()>;

// Appends {"name":..., "time":"YYYY-MM-DDTHH:MM:SSZ"} as one line of
// analytics.jsonl in the data folder, creating the folder when needed.
class FileAnalytics final : public Analytics {
 public:
  explicit FileAnalytics(std::filesystem::path dataFolder, WallClock clock = {});
  void customEvent(std::string_view name) override;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
  WallClock clock_;
  bool failureLogged_ = false;
};

class RecordingAnalytics final : public Analytics {
 public:
  void customEvent(std::string_view name) override { events_.emplace_back(name); }
  const std::vector<std::string>& events() const { return events_; }
  void clear() { events_.clear(); }

 private:
  std::vector<std::string> events_;
};

}  // namespace platform
