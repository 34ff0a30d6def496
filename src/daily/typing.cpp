/*
 * Cuts a text into growing prefixes and shows them one after another with a pause between. Cuts
 * fall between whole UTF-8 characters and, for rich text, outside tags, so a half-typed tag is not
 * shown as plain characters.
 */
#include "daily/typing.h"

namespace daily {
namespace {

// UTF-8 bytes after the first of a character have the bit pattern 10xxxxxx.
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where a prefix of `length` bytes may end: before an open '<' whose tag the
// full text closes later with '>' (without another '<' between).
std::size_t outsideTags(const std::string& text, std::size_t length) {
  // Searches back from the last byte inside the prefix. For length 0 it can still find a '<' at
  // position 0, which the next test discards.
  std::size_t open = text.rfind('<', length == 0 ? 0 : length - 1);
  if (open == std::string::npos || open >= length) return length;
  if (text.find('>', open) < length) return length;
  std::size_t close = text.find('>', open);
  std::size_t next = text.find('<', open + 1);
  // In "a<b>c" the lengths 2 and 3 fall back to 1, while length 4 holds the closed tag and stands.
  // In "1 < 2" no '>' follows, so the '<' is typed like any other character.
  bool isTag = close != std::string::npos && (next == std::string::npos || close < next);
  return isTag ? open : length;
}

}  // namespace

std::vector<std::string> typedPrefixes(const std::string& fullText, bool richText) {
  std::vector<std::string> prefixes;
  std::size_t at = 0;
  while (at < fullText.size()) {
    std::size_t shown = richText ? outsideTags(fullText, at) : at;
    // While the cut moves through a tag the same prefix is repeated, so a tag takes up typing time
    // too.
    prefixes.push_back(fullText.substr(0, shown));
    ++at;
    while (at < fullText.size() && continuationByte(fullText[at])) ++at;
  }
  return prefixes;
}

// The text is taken by value because the routine outlives the call that starts it. Each prefix is
// shown before the wait, and the first one is empty, so the old text disappears at once.
engine::Routine typeText(std::string fullText, bool richText, float step,
                         std::function<void(const std::string&)> show) {
  for (const std::string& prefix : typedPrefixes(fullText, richText)) {
    show(prefix);
    co_await engine::wait(step);
  }
}

}  // namespace daily
