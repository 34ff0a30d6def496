#pragma once
// The typing rule shared by the typing components: for i = 0 .. n-1 the
// first i characters of a text of n characters are shown, each for one step,
// so the last character never shows and an empty text shows nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/time/routine.h"

namespace daily {

// The prefixes to show, one at a time: only the one shown is ever held, so
// a long text costs its own length, not its length squared. Characters are
// code points, so a prefix never ends inside a multi-byte letter. With
// `richText`, a prefix that would end inside a tag ("<link=\"...") ends
// before the tag instead, so neither raw markup nor a link with a cut-off
// id is ever shown.
class TypedPrefixes {
 public:
  TypedPrefixes(std::string fullText, bool richText) : text_(std::move(fullText)), richText_(richText) {}
  // The next prefix's length in bytes; false after the last one.
  bool next(std::size_t& length);
  const std::string& text() const { return text_; }

 private:
  std::size_t outsideTags(std::size_t length);

  std::string text_;
  bool richText_;
  std::size_t at_ = 0;
  // The last '<' and '>' before at_, and whether that '<' opens a tag.
  std::size_t open_ = std::string::npos, close_ = std::string::npos;
  bool openIsTag_ = false;
  // The first '>' and '<' found past the last '<' passed (npos: none to the end).
  std::size_t nextClose_ = std::string::npos, nextOpen_ = std::string::npos;
  bool searched_ = false;
};

// Every prefix at once (n²/2 bytes: for short texts only).
std::vector<std::string> typedPrefixes(const std::string& fullText, bool richText);

// The typing sequence: hands each prefix to `show`, then waits `step` game
// seconds. Run it as a sequence of the component that owns what `show` writes.
engine::Routine typeText(std::string fullText, bool richText, float step, std::function<void(const std::string&)> show);

}  // namespace daily
