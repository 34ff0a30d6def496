#include "platform/links.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

// Passed to the child, so that the opener runs with this program's own environment.
extern char** environ;

namespace platform {
namespace {

// Covers ASCII letters only and does not depend on the locale, so comparisons come out the same on
// every machine.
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

constexpr std::string_view kSubject = "subject=";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An IPv4 address in the ranges no outside page lives in: "this network",
// private, shared (carrier NAT), loopback, link-local, multicast, reserved.
// Also the protocol assignments (192.0.0/24), the documentation ranges and
// the benchmarking range: nothing public is ever served there.
bool localIpv4(const unsigned char a[4]) {
  return a[0] == 0 || a[0] == 10 || a[0] == 127 || a[0] >= 224 || (a[0] == 100 && (a[1] & 0xC0) == 64) ||
         (a[0] == 169 && a[1] == 254) || (a[0] == 172 && (a[1] & 0xF0) == 16) || (a[0] == 192 && a[1] == 168) ||
         (a[0] == 192 && a[1] == 0 && (a[2] == 0 || a[2] == 2)) || (a[0] == 198 && (a[1] & 0xFE) == 18) ||
         (a[0] == 198 && a[1] == 51 && a[2] == 100) || (a[0] == 203 && a[1] == 0 && a[2] == 113);
}

// Anything outside global unicast (2000::/3): unspecified, loopback,
// link-local, unique-local, multicast; IPv4 carried inside IPv6 (mapped or
// compatible, which covers :: and ::1) by the IPv4 rules.
// A 6to4 address (2002::/16) wraps an IPv4 address in its next 32 bits and is
// judged by it; Teredo (2001::/32) tunnels to hosts behind a NAT and the
// documentation range (2001:db8::/32) to none: both are refused whole.
bool localIpv6(const unsigned char a[16]) {
  static const unsigned char zeros[10] = {};
  bool carriesIpv4 = std::memcmp(a, zeros, 10) == 0 && ((a[10] == 0xFF && a[11] == 0xFF) || (a[10] == 0 && a[11] == 0));
  if (carriesIpv4) return localIpv4(a + 12);
  if (a[0] == 0x20 && a[1] == 0x02) return localIpv4(a + 2);
  if (a[0] == 0x20 && a[1] == 0x01 && a[2] == 0 && a[3] == 0) return true;
  if (a[0] == 0x20 && a[1] == 0x01 && a[2] == 0x0d && a[3] == 0xb8) return true;
  return (a[0] & 0xE0) != 0x20;
}

// Four decimal numbers 0..255 without leading zeros: the only way an address
// is written here, so that no opener reads "0177.1" or "0x7f000001" its own way.
bool parseDottedQuad(std::string_view s, unsigned char out[4]) {
  for (int part = 0; part < 4; ++part) {
    std::size_t n = 0;
    unsigned value = 0;
    while (n < s.size() && n < 4 && isDigit(s[n])) value = value * 10 + static_cast<unsigned>(s[n++] - '0');
    // The loop reads up to four digits so that "2555" is seen as too long instead of leaving a 5
    // behind, and value stays below 10000. A single "0" is fine, "01" is not.
    if (n == 0 || n > 3 || value > 255 || (n > 1 && s[0] == '0')) return false;
    out[part] = static_cast<unsigned char>(value);
    s.remove_prefix(n);
    if (part < 3) {
      if (s.empty() || s[0] != '.') return false;
      s.remove_prefix(1);
    }
  }
  // Anything left after the fourth number, such as a fifth part or a letter, refuses the whole.
  return s.empty();
}

// Names that only ever mean this machine or the home network.
bool localName(std::string_view host) {
  static constexpr std::string_view kLocal[] = {"localhost", "local", "localdomain", "internal", "home.arpa", "lan"};
  std::string h = lowered(host);
  for (std::string_view name : kLocal) {
    if (h == name) return true;
    // The dot in front is required, so "printer.lan" matches "lan" but "milan" does not. The size
    // test comes first and keeps the index from going below zero.
    if (h.size() > name.size() && h.compare(h.size() - name.size(), name.size(), name) == 0 &&
        h[h.size() - name.size() - 1] == '.')
      return true;
  }
  return false;
}

// A host name: labels of letters, digits and inner '-', 1 to 63 long, at most
// 253 in all, the last not numeric (a numeric last label makes an address).
bool validHostName(std::string_view host, std::string* why) {
  if (host.empty() || host.size() > 253) return fail(why, "no host name");
  std::string_view last;
  for (std::size_t at = 0; at <= host.size();) {
    std::size_t end = std::min(host.find('.', at), host.size());
    std::string_view label = host.substr(at, end - at);
    if (label.empty() || label.size() > 63) return fail(why, "an empty or overlong part in the host name");
    if (label.front() == '-' || label.back() == '-') return fail(why, "a host name part that starts or ends with '-'");
    for (char c : label)
      if (!isLetter(c) && !isDigit(c) && c != '-') return fail(why, "a character that no host name contains");
    last = label;
    at = end + 1;
  }
  // A name of one label (router, wpad) is resolved on the local network's own terms.
  if (last.size() == host.size()) return fail(why, "a host name of one part, which only the local network knows");
  bool numeric = std::all_of(last.begin(), last.end(), isDigit) ||
                 (last.size() > 1 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X'));
  if (numeric) return fail(why, "a numeric host that is not four decimal numbers");
  if (localName(host)) return fail(why, "a host on this machine or the local network");
  return true;
}

// A public host: a host name, four decimal numbers, or a bracketed IPv6
// literal, outside the local ranges.
bool validHost(std::string_view host, std::string* why) {
  if (!host.empty() && host.front() == '[') {
    if (host.size() < 2 || host.back() != ']') return fail(why, "an IPv6 address not closed by ']'");
    std::string literal(host.substr(1, host.size() - 2));
    unsigned char a[16];
    // inet_pton needs a terminated string, which a view does not give, hence the copy above.
    if (inet_pton(AF_INET6, literal.c_str(), a) != 1) return fail(why, "not an IPv6 address");
    if (localIpv6(a)) return fail(why, "an address on this machine or the local network");
    return true;
  }
  unsigned char a[4];
  // Failing to parse as four numbers is no refusal yet; the text is then tried as a host name.
  if (parseDottedQuad(host, a)) return localIpv4(a) ? fail(why, "an address on this machine or the local network") : true;
  return validHostName(host, why);
}

// host[:port], the port 1 to 65535; no user information.
bool validAuthority(std::string_view a, std::string* why) {
  if (a.empty()) return fail(why, "no host");
  if (a.find('@') != std::string_view::npos) return fail(why, "user information in the address");
  std::size_t close = a.front() == '[' ? a.find(']') : std::string_view::npos;
  std::size_t colon = a.find(':', close == std::string_view::npos ? 0 : close);
  if (a.front() == '[' && close == std::string_view::npos) return fail(why, "an IPv6 address not closed by ']'");
  std::string_view host = a.substr(0, colon);
  if (colon != std::string_view::npos) {
    std::string_view port = a.substr(colon + 1);
    unsigned value = 0;
    // No leading zero: an opener may read "08080" as another number than 8080.
    bool digits = !port.empty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), isDigit) && port[0] != '0';
    for (char c : digits ? port : std::string_view()) value = value * 10 + static_cast<unsigned>(c - '0');
    if (!digits || value == 0 || value > 65535) return fail(why, "a port that is not a number from 1 to 65535");
  }
  return validHost(host, why);
}

// A plain address: local part of letters, digits and ". _ + -" (not first,
// no "..") and a public host name.
bool validMailAddress(std::string_view address, std::string* why) {
  std::size_t at = address.find('@');
  if (at == std::string_view::npos || at == 0 || address.find('@', at + 1) != std::string_view::npos)
    return fail(why, "not one plain mail address");
  std::string_view local = address.substr(0, at);
  if (local.front() == '-' || local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos)
    return fail(why, "a mail address that starts with '-' or has stray dots");
  for (char c : local)
    if (!isLetter(c) && !isDigit(c) && c != '.' && c != '_' && c != '+' && c != '-')
      return fail(why, "a character outside a plain mail address");
  // Calls the name check directly, so a mail domain written as four numbers or as a bracketed
  // literal is refused.
  return validHostName(address.substr(at + 1), why);
}

// Code points that turn or hide the text around them (the direction marks,
// embeddings, overrides and isolates, the Arabic letter mark) or act on a
// terminal (C1 controls): a subject could show another text than it holds.
bool hidesText(std::string_view utf8) {
  static constexpr std::string_view kHiding[] = {
      "\xe2\x80\x8e", "\xe2\x80\x8f", "\xe2\x80\xaa", "\xe2\x80\xab", "\xe2\x80\xac", "\xe2\x80\xad",
      "\xe2\x80\xae", "\xe2\x81\xa6", "\xe2\x81\xa7", "\xe2\x81\xa8", "\xe2\x81\xa9", "\xd8\x9c"};
  for (std::string_view mark : kHiding)
    if (utf8.find(mark) != std::string_view::npos) return true;
  for (std::size_t i = 0; i + 1 < utf8.size(); ++i)
    if (static_cast<unsigned char>(utf8[i]) == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0 &&
        static_cast<unsigned char>(utf8[i + 1]) >= 0x80)
      return true;
  return false;
}

// Only "subject=TEXT"; the text percent-encoded, no encoded control character
// (a line break would start another mail header).
bool validMailQuery(std::string_view query, std::string* why) {
  if (query.size() < kSubject.size() || lowered(query.substr(0, kSubject.size())) != kSubject)
    return fail(why, "a mail link may carry a subject and nothing else");
  std::string_view text = query.substr(kSubject.size());
  auto hex = [](char c) { return isDigit(c) || (lower(c) >= 'a' && lower(c) <= 'f'); };
  auto value = [&](char c) { return isDigit(c) ? c - '0' : lower(c) - 'a' + 10; };
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '&' || c == '=' || c == '?' || c == '#') return fail(why, "a mail link may carry a subject and nothing else");
    if (c != '%') {
      decoded += c;
      continue;
    }
    if (i + 2 >= text.size() || !hex(text[i + 1]) || !hex(text[i + 2])) return fail(why, "a broken %-escape in the subject");
    int byte = value(text[i + 1]) * 16 + value(text[i + 2]);
    if (byte < 0x20 || byte == 0x7f) return fail(why, "a control character in the subject");
    decoded += static_cast<char>(byte);
    i += 2;
  }
  if (hidesText(decoded)) return fail(why, "a direction mark or C1 control in the subject");
  return true;
}

// Escapes what a log line must not carry raw (the address was refused, so it may hold anything).
std::string printable(std::string_view s) {
  std::string out;
  // Only the first 200 bytes are looked at, which bounds the log line however long the refused
  // address is.
  for (unsigned char c : s.substr(0, 200)) {
    if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      // The high half of the byte comes first, then the low half: a line break, 10, becomes \x0a.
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

bool isLocalAddress(std::string_view ip) {
  std::string text(ip);
  unsigned char a[16];
  if (inet_pton(AF_INET, text.c_str(), a) == 1) return localIpv4(a);
  if (inet_pton(AF_INET6, text.c_str(), a) == 1) return localIpv6(a);
  return true;
}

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
    auto question = rest.find('?');
    std::string_view mailbox = rest.substr(0, question);
    if (!validMailAddress(mailbox, why)) return std::nullopt;
    if (question == std::string_view::npos) return scheme + ":" + std::string(mailbox);
    if (!validMailQuery(rest.substr(question + 1), why)) return std::nullopt;
    return scheme + ":" + std::string(mailbox) + "?subject=" + std::string(rest.substr(question + 1 + kSubject.size()));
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
    noteFailure();
    return false;
  }
  if (openChecked(*checked)) return true;
  noteFailure();
  return false;
}

DesktopLinkOpener::DesktopLinkOpener(std::string program) : program_(std::move(program)) {}

DesktopLinkOpener::~DesktopLinkOpener() {
  poll();
  for (Child& c : children_) ::close(c.output);
}

// The opener's complaints (no browser, no desktop) belong in the log, not on
// the terminal it was started from.
bool DesktopLinkOpener::openChecked(const std::string& address) {
  std::vector<char*> argv{program_.data(), const_cast<char*>(address.c_str()), nullptr};
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) out[0] = out[1] = -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out[1] >= 0) {
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  }
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (out[1] >= 0) ::close(out[1]);
  if (rc != 0) {
    if (out[0] >= 0) ::close(out[0]);
    engine::log("Cannot open link: starting " + program_ + " failed (" + std::strerror(rc) +
                "); install xdg-utils or set PLAYNEST_LINK_OPENER");
    return false;
  }
  if (out[0] >= 0) ::fcntl(out[0], F_SETFL, ::fcntl(out[0], F_GETFL) | O_NONBLOCK);
  children_.push_back({pid, out[0], {}});
  return true;
}

void DesktopLinkOpener::drain(Child& child, bool all) {
  // Bounded: an opener that prints without end cannot hold a frame.
  constexpr std::size_t kMostKept = 4096;
  char buffer[512];
  for (int reads = 0; child.output >= 0 && reads < 16; ++reads) {
    ssize_t n = ::read(child.output, buffer, sizeof buffer);
    if (n <= 0) break;
    if (child.pending.size() < kMostKept) child.pending.append(buffer, static_cast<std::size_t>(n));
  }
  std::size_t end;
  while ((end = child.pending.find('\n')) != std::string::npos) {
    if (end > 0) engine::log(program_ + ": " + printable(child.pending.substr(0, end)));
    child.pending.erase(0, end + 1);
  }
  if (all && !child.pending.empty()) {
    engine::log(program_ + ": " + printable(child.pending));
    child.pending.clear();
  }
}

void DesktopLinkOpener::poll() {
  std::erase_if(children_, [this](Child& c) {
    drain(c, false);
    int status = 0;
    pid_t r = waitpid(c.pid, &status, WNOHANG);
    if (r != c.pid && !(r < 0 && errno == ECHILD)) return false;
    drain(c, true);
    if (c.output >= 0) ::close(c.output);
    if (r == c.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      engine::log("Cannot open link: " + program_ + " ended with status " +
                  std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
      noteFailure();
    }
    return true;
  });
}

void DesktopLinkOpener::waitForAll() {
  for (Child& c : children_) {
    int status = 0;
    while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Reaped here: poll would no longer see its status, so it is read now.
    drain(c, true);
    if (c.output >= 0) ::close(c.output);
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      engine::log("Cannot open link: " + program_ + " ended with status " +
                  std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
      noteFailure();
    }
  }
  children_.clear();
}

}  // namespace platform
