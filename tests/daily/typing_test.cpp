#include "daily/typing.h"

#include <gtest/gtest.h>

#include "engine/render/text_layout.h"
#include "platform/content_check.h"

namespace daily {
namespace {

using Prefixes = std::vector<std::string>;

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

  ASSERT_EQ(prefixes.size(), text.size());
  for (const std::string& p : prefixes) {
    engine::RichText shown = engine::parseRichText(p);
    EXPECT_EQ(shown.plain.find('<'), std::string::npos) << "raw markup shown for prefix '" << p << "'";
    for (const auto& link : shown.links) EXPECT_EQ(link.id, "https://playnest.example/a") << "prefix '" << p << "'";
  }
  EXPECT_EQ(engine::parseRichText(prefixes.back()).plain, "Hi you");
}

TEST(TypedPrefixes, EveryPrefixOfAnyTextIsUtf8) {
  const std::string text =
      "Gl\xc3\xbc"
      "ck <link=\"x\">\xe2\x98\x85</link> \xf0\x9f\x8c\x88 ok";
  for (bool rich : {false, true}) {
    for (const std::string& p : typedPrefixes(text, rich)) EXPECT_TRUE(platform::isValidUtf8(p)) << p;
  }
}

}  // namespace
}  // namespace daily
