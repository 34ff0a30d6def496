/*
 * Runs escapedForLog over a table of texts and compares each result exactly: control and malformed
 * bytes become \x escapes, valid UTF-8 letters pass, and long text is cut.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(EscapedForLog, OutsideTextCannotBreakALineNorReachATerminalTable) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // Some literals are split because a hex escape takes every hex digit after it: unsplit, \x9b and
  // 2 would merge.
  const Case cases[] = {
      {"plain", "2026-12-23", "2026-12-23"},
      {"letters of other scripts", "Gl\xc3\xbc" "ck \xe2\x98\x85", "Gl\xc3\xbc" "ck \xe2\x98\x85"},
      {"a line break", "a\nforged line", "a\\x0aforged line"},
      {"a carriage return", "a\rb", "a\\x0db"},
      {"an escape sequence", "\x1b[2J", "\\x1b[2J"},
      {"the C1 control sequence introducer", "\xc2\x9b" "2J", "\\xc2\\x9b2J"},
      {"a backslash", "a\\x0a", "a\\\\x0a"},
      {"bytes that are not UTF-8", "\xff\xc3(", "\\xff\\xc3("},
      {"a delete", "\x7f", "\\x7f"},
      {"a long text", std::string(200, 'x'), std::string(120, 'x') + "... (200 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(escapedForLog(c.text), c.expected) << c.name;
}

}  // namespace
}  // namespace engine
