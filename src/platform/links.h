#pragma once
// Opening outside addresses. Only http, https and mailto are ever handed to the
// desktop, and only after checkLink has re-serialised them.
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

inline constexpr std::size_t kMaxLinkLength = 2048;

// The address to open (scheme and host lower-cased) or nullopt with `why` set.
// A web address needs a public host (a host name, four decimal numbers or a
// bracketed IPv6 literal, none on this machine or a local network); a mail
// address is one plain address with at most a subject.
std::optional<std::string> checkLink(std::string_view address, std::string* why = nullptr);
// True for a numeric address (IPv4 or IPv6) in a range the link check
// refuses: this machine, the local network, and the ranges no public host
// uses; anything that is not an address counts as local.
bool isLocalAddress(std::string_view ip);

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Checks and opens; a refused address is logged and false returned.
  bool open(std::string_view address);
  // Reaps finished helper processes; called once a frame.
  virtual void poll() {}
  // Opens that were asked for and did not happen (refused, no opener, the
  // opener gave up), so far: the screen tells the grown-up when it grows.
  int failures() const { return failures_; }

 protected:
  virtual bool openChecked(const std::string& address) = 0;
  void noteFailure() { ++failures_; }

 private:
  int failures_ = 0;
};

// Starts the desktop opener with posix_spawnp and the address as its only
// argument; no shell ever sees the address.
class DesktopLinkOpener final : public LinkOpener {
 public:
  explicit DesktopLinkOpener(std::string program = "xdg-open");
  ~DesktopLinkOpener() override;
  void poll() override;
  // Blocks until every started opener has exited (tests, shutdown).
  void waitForAll();

 protected:
  bool openChecked(const std::string& address) override;

 private:
  struct Child {
    pid_t pid;
    int output;  // the read end of its stdout and stderr, non-blocking
    std::string pending;
  };
  // What a child printed so far goes to the log, line by line.
  void drain(Child& child, bool all);

  std::string program_;
  std::vector<Child> children_;
};

class RecordingLinkOpener final : public LinkOpener {
 public:
  const std::vector<std::string>& opened() const { return opened_; }

 protected:
  bool openChecked(const std::string& address) override {
    opened_.push_back(address);
    return true;
  }

 private:
  std::vector<std::string> opened_;
};

}  // namespace platform
