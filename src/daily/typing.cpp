#include "daily/typing.h"

namespace daily {
namespace {

// UTF-8 bytes after the first of a character have the bit pattern 10xxxxxx.
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// Where a prefix of `length` bytes may end: before an open '<' whose tag the
// full text closes later with '>' (without another '<' between). The last
// '<' and '>' are followed as the prefix grows, and whether a '<' opens a
// tag is looked up once for each '<'.
std::size_t TypedPrefixes::outsideTags(std::size_t length) {
  if (open_ == std::string::npos) return length;
  if (close_ != std::string::npos && close_ > open_) return length;
  return openIsTag_ ? open_ : length;
}

bool TypedPrefixes::next(std::size_t& length) {
  if (at_ >= text_.size()) return false;
  length = richText_ ? outsideTags(at_) : at_;
  // Step over one code point, noting the brackets it passes.
  do {
    const char c = text_[at_];
    if (c == '<') {
      open_ = at_;
      // Each search starts where the last one's answer was passed, so a text of many '<' costs its length once.
      if (!searched_ || (nextClose_ != std::string::npos && nextClose_ < at_)) nextClose_ = text_.find('>', at_);
      if (!searched_ || (nextOpen_ != std::string::npos && nextOpen_ <= at_)) nextOpen_ = text_.find('<', at_ + 1);
      searched_ = true;
      openIsTag_ = nextClose_ != std::string::npos && (nextOpen_ == std::string::npos || nextClose_ < nextOpen_);
    } else if (c == '>') {
      close_ = at_;
    }
    ++at_;
  } while (at_ < text_.size() && continuationByte(text_[at_]));
  return true;
}

std::vector<std::string> typedPrefixes(const std::string& fullText, bool richText) {
  std::vector<std::string> prefixes;
  TypedPrefixes typing(fullText, richText);
  for (std::size_t length = 0; typing.next(length);) prefixes.push_back(fullText.substr(0, length));
  return prefixes;
}

engine::Routine typeText(std::string fullText, bool richText, float step,
                         std::function<void(const std::string&)> show) {
  TypedPrefixes typing(std::move(fullText), richText);
  std::string shown;
  for (std::size_t length = 0; typing.next(length);) {
    shown.assign(typing.text(), 0, length);
    show(shown);
    co_await engine::wait(step);
  }
}

}  // namespace daily
