#include "platform/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"

namespace platform {
namespace {

std::string utcStamp(std::chrono::system_clock::time_point t) {
  std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace

FileAnalytics::FileAnalytics(std::filesystem::path dataFolder, WallClock clock)
    : folder_(std::move(dataFolder)), file_(folder_ / "analytics.jsonl"), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
}

void FileAnalytics::customEvent(std::string_view name) {
  nlohmann::json line{{"name", std::string(name)}, {"time", utcStamp(clock_())}};
  // Invalid UTF-8 in a name is replaced rather than thrown: an event must never
  // end the handler that sends it.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // One write() on an O_APPEND descriptor keeps each line whole even if two
  // processes share the folder.
  int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  int error = fd < 0 ? errno : 0;
  if (fd >= 0) {
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) error = errno ? errno : EIO;
    if (::close(fd) != 0 && !error) error = errno;
  }
  if (error && !failureLogged_) {
    failureLogged_ = true;
    engine::log("Analytics: cannot append to " + file_.string() + ": " + std::strerror(error) +
                "; check that the data folder is writable");
  }
}

}  // namespace platform
