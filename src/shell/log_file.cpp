/*
 * Filters the program's log lines and writes them to a size-limited file and to the terminal. The
 * sink that ProgramLog registers hands a line to LogFile, whose RepeatCollapser calls append,
 * which rotates first when the line would pass the limit. The terminal has a collapser of its own,
 * so the two outputs count their repeats separately. QuietStderr works apart from this path, on
 * the stderr descriptor itself.
 */
#include "shell/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "engine/core/log.h"
#include "engine/storage/durable_file.h"

namespace shell {

// The pending count goes out before a different line: a, a, a, b comes out as a, "last line
// repeated 2 times", b. any_ lets an empty first line through, since last_ starts empty too.
void RepeatCollapser::line(std::string_view text) {
  if (any_ && text == last_) {
    ++repeats_;
    return;
  }
  flush();
  last_.assign(text);
  any_ = true;
  out_(last_);
}

// last_ is kept, so the same line arriving after a flush is still held back and counted from 1.
void RepeatCollapser::flush() {
  if (repeats_ == 0) return;
  out_("last line repeated " + std::to_string(repeats_) + (repeats_ == 1 ? " time" : " times"));
  repeats_ = 0;
}

namespace {

// A link planted under the log's name would send the program's lines over
// whatever it points at, and a named pipe would hold the start until someone
// read it; such a log stays closed instead.
void openUnlessLink(std::ofstream& out, const std::filesystem::path& file, std::ios::openmode mode) {
  std::error_code ec;
  if (std::filesystem::is_symlink(file, ec)) return;
  std::string error;
  const int fd = engine::openRegularFile(file, O_WRONLY | O_CREAT | O_NOFOLLOW, error);
  if (fd < 0) return;
  ::close(fd);
  out.open(file, mode);
}

}  // namespace

// The stamp is added after collapsing; stamped earlier, identical lines would differ by their time
// and never collapse.
LogFile::LogFile(std::filesystem::path file, std::uintmax_t maxBytes, bool stamped)
    : file_(std::move(file)),
      maxBytes_(maxBytes),
      stamped_(stamped),
      collapse_([this](const std::string& l) { append(stamped_ ? lineStamp(l, std::chrono::system_clock::now()) + l : l); }) {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // The file is opened for appending, so what it already holds counts towards the limit.
  size_ = std::filesystem::exists(file_, ec) ? std::filesystem::file_size(file_, ec) : 0;
  if (ec) size_ = 0;
  openUnlessLink(out_, file_, std::ios::app);
}

LogFile::~LogFile() { flush(); }

void LogFile::flush() {
  collapse_.flush();
  if (out_.is_open()) out_.flush();
}

void LogFile::append(const std::string& line) {
  // The 1 is the newline. With a limit of 100 and 90 bytes held, a 9-byte line still fits and a
  // 10-byte line rotates. An empty file is never rotated, so an overlong line is written whole.
  if (size_ + line.size() + 1 > maxBytes_ && size_ > 0) rotate();
  if (!out_.is_open()) return;
  out_ << line << '\n';
  // Flushed line by line: the log is read after a crash too.
  out_.flush();
  size_ += line.size() + 1;
}

void LogFile::rotate() {
  out_.close();
  std::error_code ec;
  auto numbered = [&](int n) {
    std::filesystem::path p = file_;
    p += "." + std::to_string(n);
    return p;
  };
  std::filesystem::remove(numbered(kKept), ec);
  // Runs from the highest number down, .2 to .3 before .1 to .2, so no rename overwrites a file
  // that has yet to move.
  for (int n = kKept - 1; n >= 1; --n) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
  std::filesystem::rename(file_, numbered(1), ec);
  openUnlessLink(out_, file_, std::ios::trunc);
  size_ = 0;
}

// Matches word stems in any letter case, so "refus" finds both "Refused" and "refusal".
bool isWarning(std::string_view line) {
  static constexpr std::array<std::string_view, 13> kMarks{
      "fail", "cannot", "can't", "refus", "error", "ignored", "invalid", "unknown", "missing",
      "exception", "not found", "no sound", "not in the scene catalogue"};
  std::string lower(line);
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view m : kMarks)
    if (lower.find(m) != std::string::npos) return true;
  return false;
}

std::string lineStamp(std::string_view line, std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char out[48];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d.%03d %s  ", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis),
                isWarning(line) ? "warn" : "info");
  return out;
}

ProgramLog::ProgramLog(const std::filesystem::path& dataFolder, bool verbose)
    : path_(dataFolder / kFileName),
      file_(path_, LogFile::kMaxBytes, true),
      terminal_([](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); }),
      verbose_(verbose) {
  // Registered last, because the callback uses file_, terminal_ and verbose_.
  sink_ = engine::addLogSink([this](std::string_view line) {
    file_.write(line);
    if (verbose_ || isWarning(line)) terminal_.line(line);
  });
  if (!file_.isOpen()) std::fprintf(stderr, "playnest: the log file %s cannot be opened\n", path_.c_str());
}

// The sink goes first, so no new line arrives while the held-back counts are written and the
// members destroyed.
ProgramLog::~ProgramLog() {
  engine::removeLogSink(sink_);
  terminal_.flush();
  file_.flush();
}

QuietStderr::QuietStderr(const std::filesystem::path& logFile) {
  // Text already buffered still belongs to the old destination.
  std::fflush(stderr);
  std::string error;
  int fd = engine::openRegularFile(logFile, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, error);
  // Without the log file the output is discarded; if this fails too, stderr stays as it was and
  // saved_ remains -1.
  if (fd < 0) fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  saved_ = ::dup(STDERR_FILENO);
  if (saved_ >= 0) ::dup2(fd, STDERR_FILENO);
  ::close(fd);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}

}  // namespace shell
