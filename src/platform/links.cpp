#include "platform/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/log.h"

extern char** environ;

namespace platform {
namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), lower);
  return out;
}

bool fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

std::optional<std::string> refuse(std::string* why, const char* reason) {
  fail(why, reason);
  return std::nullopt;
}

// A host of letters, digits, '-', '.', an optional port, or a bracketed IPv6 literal.
bool validAuthority(std::string_view a, std::string* why) {
  if (a.empty()) return fail(why, "no host");
  if (a.find('@') != std::string_view::npos) return fail(why, "user information in the address");
  for (char c : a) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '.' || c == ':' || c == '[' || c == ']';
    if (!ok) return fail(why, "a character that no host name contains");
  }
  if (a.front() == ':' || a.front() == '.' || a.front() == '-') return fail(why, "no host");
  return true;
}

// Escapes what a log line must not carry raw (the address was refused, so it may hold anything).
std::string printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s.substr(0, 200)) {
    if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (s.size() > 200) out += "...";
  return out;
}

}  // namespace

std::optional<std::string> checkLink(std::string_view address, std::string* why) {
  if (address.size() > kMaxLinkLength) return refuse(why, "longer than 2 KiB");
  if (address.empty()) return refuse(why, "empty");
  if (address.front() == '-') return refuse(why, "starts with '-'");
  for (unsigned char c : address) {
    if (c <= 0x20 || c == 0x7f) return refuse(why, "control character or white space");
    // Unicode white space hides in multi-byte sequences; real addresses percent-encode.
    if (c >= 0x80) return refuse(why, "a character outside ASCII");
  }
  auto colon = address.find(':');
  if (colon == std::string_view::npos) return refuse(why, "no scheme");
  std::string scheme = lowered(address.substr(0, colon));
  std::string_view rest = address.substr(colon + 1);

  if (scheme == "mailto") {
    if (rest.empty() || rest.front() == '/') return refuse(why, "no mail address");
    return scheme + ":" + std::string(rest);
  }
  if (scheme != "http" && scheme != "https") return refuse(why, "scheme is not http, https or mailto");
  if (rest.substr(0, 2) != "//") return refuse(why, "no host");
  rest.remove_prefix(2);
  auto end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  if (!validAuthority(authority, why)) return std::nullopt;
  std::string tail = end == std::string_view::npos ? std::string() : std::string(rest.substr(end));
  return scheme + "://" + lowered(authority) + tail;
}

bool LinkOpener::open(std::string_view address) {
  std::string why;
  auto checked = checkLink(address, &why);
  if (!checked) {
    engine::log("Refused to open link \"" + printable(address) + "\": " + why);
    return false;
  }
  return openChecked(*checked);
}

DesktopLinkOpener::DesktopLinkOpener(std::string program) : program_(std::move(program)) {}

DesktopLinkOpener::~DesktopLinkOpener() { poll(); }

bool DesktopLinkOpener::openChecked(const std::string& address) {
  std::vector<char*> argv{program_.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    engine::log("Cannot open link: starting " + program_ + " failed (" + std::strerror(rc) +
                "); install xdg-utils or set PLAYNEST_LINK_OPENER");
    return false;
  }
  children_.push_back(pid);
  return true;
}

void DesktopLinkOpener::poll() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

void DesktopLinkOpener::waitForAll() {
  for (pid_t pid : children_) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  children_.clear();
}

}  // namespace platform
