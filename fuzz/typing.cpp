// The typing rule on long texts: the first byte chooses rich text (odd) or
// plain and how often the rest is repeated to make the text. Every prefix is
// shown once, in order, each a whole number of code points and never shorter
// than the one before; a plain prefix ends where its step is, a rich one
// there or before the last '<' of a tag the text closes later. The cost of a
// text is its length; the target's max_len is set high too (see ./dev).
#include <cstdint>
#include <string>

#include "daily/typing.h"
#include "fuzz_support.h"

namespace {

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The rule as written, for a prefix of step `at` cut to `length` (short texts: it searches).
bool cutByTheRule(const std::string& text, std::size_t at, std::size_t length) {
  if (length == at) return true;
  if (length > at || text[length] != '<') return false;
  const std::size_t close = text.find('>', length), next = text.find('<', length + 1);
  return next >= at && close != std::string::npos && close >= at && (next == std::string::npos || close < next);
}

}  // namespace

// The content checks let a text of 256 KiB through.
constexpr std::size_t kLongest = 256 * 1024;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool rich = data[0] & 1;
  // The other seven bits ask for the text repeated up to 2^n times, within
  // the longest allowed, so every run meets long texts however short its input.
  const std::string_view piece = fuzz::text(data + 1, size - 1);
  std::string text(piece);
  for (int n = (data[0] >> 1) % 19; n > 0 && !piece.empty() && text.size() * 2 <= kLongest; --n) text += text;
  daily::TypedPrefixes typing(text, rich);
  const bool judgeEachCut = text.size() <= 4096;

  std::size_t last = 0, length = 0, at = 0;
  while (typing.next(length)) {
    fuzz::require(at < text.size(), "no more prefixes than code points");
    fuzz::require(length >= last, "a prefix never shrinks");
    // The first prefix is empty, whatever the text starts with (the checks let only UTF-8 through).
    fuzz::require(length == 0 || length == text.size() || !continuation(text[length]),
                  "a prefix ends between code points");
    if (!rich) fuzz::require(length == at, "a plain prefix ends at its step");
    if (rich && judgeEachCut) fuzz::require(cutByTheRule(text, at, length), "a rich prefix is cut only before a tag");
    last = length;
    do ++at;
    while (at < text.size() && continuation(text[at]));
  }
  fuzz::require(at >= text.size(), "every code point starts one prefix");
  return 0;
}
