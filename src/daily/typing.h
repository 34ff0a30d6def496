#pragma once
// The typing rule shared by the typing components: for i = 0 .. n-1 the
// first i characters of a text of n characters are shown, each for one step,
// so the last character never shows and an empty text shows nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/time/routine.h"

namespace daily {

// The n prefixes to show, one per step. Characters are code points, so a
// prefix never ends inside a multi-byte letter. With `richText`, a prefix
// that would end inside a tag ("<link=\"...") ends before the tag instead,
// so neither raw markup nor a link with a cut-off id is ever shown.
std::vector<std::string> typedPrefixes(const std::string& fullText, bool richText);

// The typing sequence: hands each prefix to `show`, then waits `step` game
// seconds. Run it as a sequence of the component that owns what `show` writes.
engine::Routine typeText(std::string fullText, bool richText, float step, std::function<void(const std::string&)> show);

}  // namespace daily
