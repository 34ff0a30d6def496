/*
 * Checks the typing effect, which shows a text as a series of growing prefixes, one for each code
 * point's start, so the whole text is not among them. The small cases compare the list from
 * typedPrefixes with tables, with the rich text parser, with a UTF-8 check and with ruleLength, a
 * slow scan that restates the cutting rule. The largest text goes through the stepping class
 * instead, where a loop on next() sees one length at a time.
 */
#include "daily/typing.h"

#include <gtest/gtest.h>

#include "engine/render/text_layout.h"
#include "platform/content_check.h"

namespace daily {
namespace {

using Prefixes = std::vector<std::string>;

// In "<b>x" with rich on, the code points start at 0, 1, 2 and 3. Lengths 1 and 2 lie inside the
// tag and fall back to 0, while 3 is past the '>' and stays.
TEST(TypedPrefixes, ShowEveryPrefixButTheWholeText) {
  struct Case {
    const char* name;
    std::string text;
    bool rich;
    Prefixes expected;
  };
  const Case cases[] = {
      {"three characters", "abc", false, {"", "a", "ab"}},
      {"one character", "a", false, {""}},
      {"empty", "", false, {}},
      {"two-byte letters", "\xc3\xa9t\xc3\xa9", false, {"", "\xc3\xa9", "\xc3\xa9t"}},
      {"a snowman and an emoji",
       "\xe2\x98\x83\xf0\x9f\x90\xb1!",
       false,
       {"", "\xe2\x98\x83", "\xe2\x98\x83\xf0\x9f\x90\xb1"}},
      {"a tag in plain text stays as typed", "<b>x", false, {"", "<", "<b", "<b>"}},
      {"a style tag is never half shown", "<b>x", true, {"", "", "", "<b>"}},
      {"a lone '<' is text", "1<2", true, {"", "1", "1<"}},
  };
  for (const Case& c : cases) EXPECT_EQ(typedPrefixes(c.text, c.rich), c.expected) << c.name;
}

TEST(TypedPrefixes, ALinkIsNeverCutInsideItsTag) {
  const std::string text = "Hi <link=\"https://playnest.example/a\">you</link>!";

  Prefixes prefixes = typedPrefixes(text, true);

  // The text is plain ASCII, so it has one prefix per byte. The last one lacks just the '!', which
  // is why it parses to "Hi you" below.
  ASSERT_EQ(prefixes.size(), text.size());
  for (const std::string& p : prefixes) {
    engine::RichText shown = engine::parseRichText(p);
    EXPECT_EQ(shown.plain.find('<'), std::string::npos) << "raw markup shown for prefix '" << p << "'";
    for (const auto& link : shown.links) EXPECT_EQ(link.id, "https://playnest.example/a") << "prefix '" << p << "'";
  }
  EXPECT_EQ(engine::parseRichText(prefixes.back()).plain, "Hi you");
}

TEST(TypedPrefixes, EveryPrefixOfAnyTextIsUtf8) {
  // The literal is split after \xbc because a hex escape takes in as many hex digits as follow,
  // and the 'c' of "ck" is one.
  const std::string text =
      "Gl\xc3\xbc"
      "ck <link=\"x\">\xe2\x98\x85</link> \xf0\x9f\x8c\x88 ok";
  for (bool rich : {false, true}) {
    for (const std::string& p : typedPrefixes(text, rich)) EXPECT_TRUE(platform::isValidUtf8(p)) << p;
  }
}

// The rule as written: the prefix of each code point's start, cut before a
// '<' that the text closes with '>' before any other '<', unless a '>'
// already closed it inside the prefix.
std::size_t ruleLength(const std::string& text, std::size_t length) {
  std::size_t open = std::string::npos;
  for (std::size_t i = 0; i < length; ++i)
    if (text[i] == '<') open = i;
  if (open == std::string::npos) return length;
  for (std::size_t i = open; i < length; ++i)
    if (text[i] == '>') return length;
  // In "a<b<c>d", length 2 meets another '<' first and stays 2, while length 4 has its last '<' at
  // 3, closed at 5, and is cut to 3.
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] == '>') return open;
    if (text[i] == '<') return length;
  }
  return length;
}

TEST(TypedPrefixes, EachPrefixFollowsTheRuleOnTrickyTextsTable) {
  const char* texts[] = {"a<b<c>d",       "<<>>",          "<a>b<c",           "x>y<z>",  "<",
                         "<<<<<<<<<<>",    "a<b>c<d>e<f",   "<link=\"a<b\">x</link>", "\xc3\xa9<\xc3\xa9>\xc3\xa9", ">>><<<"};
  for (const char* text : texts) {
    const std::string t(text);
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < t.size(); ++i)
      if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) starts.push_back(i);
    Prefixes expected;
    for (std::size_t start : starts) expected.push_back(t.substr(0, ruleLength(t, start)));

    EXPECT_EQ(typedPrefixes(t, true), expected) << t;
  }
}

// 256 KiB, the largest text the content checks let through: typed without
// holding every prefix (which would be 34 GB), one prefix a step, exactly.
TEST(TypedPrefixes, TheLongestTextAllowedIsTypedOnePrefixAtATime) {
  std::string text;
  for (int i = 0; text.size() < 256 * 1024; ++i) text += i % 97 == 0 ? "<b>\xc3\xa9</b> " : "word ";
  text.resize(256 * 1024);
  TypedPrefixes typing(text, true);
  std::size_t steps = 0, last = 0, length = 0;
  bool growing = true;

  while (typing.next(length)) {
    // Lengths may repeat, since positions inside a tag are cut back to the same '<', so the check
    // is that they do not shrink.
    growing = growing && length >= last && length <= text.size();
    last = length;
    ++steps;
  }

  EXPECT_TRUE(growing);
  std::size_t codePoints = 0;
  for (char c : text) codePoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  EXPECT_EQ(steps, codePoints);
  EXPECT_LT(last, text.size());
}

}  // namespace
}  // namespace daily
