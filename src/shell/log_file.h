#pragma once
// Where the desktop program's log goes: every line to a file in the data
// folder (rotated once it passes a size, the older files kept as .1, .2, ...),
// and to the terminal only the lines a grown-up there should see (faults,
// refusals, what is missing) unless verbose. A run of identical lines is
// written once, then "last line repeated N times".
#include <cstdint>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace shell {

// Passes lines on, holding back repeats of the previous one.
class RepeatCollapser {
 public:
  explicit RepeatCollapser(std::function<void(const std::string&)> out) : out_(std::move(out)) {}
  void line(std::string_view text);
  // Writes the count of held-back repeats, if any.
  void flush();

 private:
  std::function<void(const std::string&)> out_;
  std::string last_;
  bool any_ = false;
  int repeats_ = 0;
};

class LogFile {
 public:
  static constexpr std::uintmax_t kMaxBytes = 1u << 20;
  static constexpr int kKept = 3;  // playnest.log.1 to .3

  // `stamped`: each line starts with the local time and its level,
  // "2027-01-05 09:14:03.271 warn  ..." or "... info  ...".
  explicit LogFile(std::filesystem::path file, std::uintmax_t maxBytes = kMaxBytes, bool stamped = false);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  void write(std::string_view line) { collapse_.line(line); }
  void flush();
  bool isOpen() const { return out_.is_open(); }

 private:
  void append(const std::string& line);
  void rotate();

  std::filesystem::path file_;
  std::uintmax_t maxBytes_;
  std::ofstream out_;
  std::uintmax_t size_ = 0;
  bool stamped_;
  RepeatCollapser collapse_;
};

// A line for the terminal without --verbose: a fault, a refusal, something missing.
bool isWarning(std::string_view line);

// "2027-01-05 09:14:03.271 warn  " for a warning, "... info  " otherwise, at `when`.
std::string lineStamp(std::string_view line, std::chrono::system_clock::time_point when);

// Installs the log file and the terminal as the runtime log's sinks for its lifetime.
class ProgramLog {
 public:
  static constexpr const char* kFileName = "playnest.log";
  ProgramLog(const std::filesystem::path& dataFolder, bool verbose);
  ~ProgramLog();
  ProgramLog(const ProgramLog&) = delete;
  ProgramLog& operator=(const ProgramLog&) = delete;

  const std::filesystem::path& file() const { return path_; }

 private:
  std::filesystem::path path_;
  LogFile file_;
  RepeatCollapser terminal_;
  bool verbose_;
  int sink_;
};

// Sends what a C library prints on stderr meanwhile (the sound stack's own
// chatter) to the log file instead of the terminal.
class QuietStderr {
 public:
  explicit QuietStderr(const std::filesystem::path& logFile);
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace shell
