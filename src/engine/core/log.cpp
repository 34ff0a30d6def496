#include "engine/core/log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
std::map<int, LogSink>& sinks() {
  static std::map<int, LogSink> s;
  return s;
}
int nextId = 1;
}  // namespace

void log(std::string_view line) {
  if (sinks().empty()) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    return;
  }
  // A sink may remove itself while logging, so walk a copy.
  auto copy = sinks();
  for (auto& [id, sink] : copy) sink(line);
}

namespace {

// The length of the UTF-8 sequence starting at `i`, or 0 when none starts there.
std::size_t utf8Length(std::string_view t, std::size_t i) {
  const auto u = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
  const unsigned char c = u(i);
  std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (n == 0 || i + n > t.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((u(i + k) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

std::string escapedForLog(std::string_view text, std::size_t cap) {
  std::string out;
  std::size_t i = 0;
  for (; i < text.size() && i < cap;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char hex[8];
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else if (c >= 0x80) {
      const std::size_t n = utf8Length(text, i);
      // C1 controls (U+0080..U+009F) act on a terminal as their 7-bit twins do.
      const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
      if (n == 0 || c1) {
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += hex;
      } else {
        out.append(text.substr(i, n));
        i += n;
        continue;
      }
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

int addLogSink(LogSink sink) {
  int id = nextId++;
  sinks().emplace(id, std::move(sink));
  return id;
}

void removeLogSink(int id) { sinks().erase(id); }

}  // namespace engine
