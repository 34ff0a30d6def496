// TypeWriter and GetTheTextURL: the typing rule on a scene's own text and on
// a fetched rich text.
#include "daily/get_the_text_url.h"
#include "daily/type_writer.h"
#include "daily_fixture.h"
#include "engine/time/routine_scheduler.h"

namespace daily {
namespace {

using test::DailyTest;

// An eighth of a second is exact in binary, so two frames add up to exactly 0.25 and the frame
// counts below do not hinge on rounding.
constexpr float kTextFrame = 0.125f;

using Runs = std::vector<std::pair<std::string, int>>;

// Each run is a shown value and the number of frames it stayed. At 0.25 s a step each prefix lasts
// two frames; the empty start clears both texts, the old glow included, and "Hi" stays for the
// remaining 8 of 12. The final "!" is not reached, as typing stops before the last character.
TEST_F(DailyTest, TypeWriterShowsEachPrefixInBothTexts) {
  engine::Text& own = textObject("Title", "Hi!");
  engine::Text& glow = textObject("Glow", "old glow");
  auto& writer = own.object().addComponent<TypeWriter>();
  writer.speed = 0.25f;
  writer.FXtxt = &glow;

  Runs seen = runs([&] { return own.text + "|" + glow.text; }, 12, kTextFrame);

  Runs expected{{"|", 2}, {"H|H", 2}, {"Hi|Hi", 8}};
  EXPECT_EQ(seen, expected);
}

TEST_F(DailyTest, TypeWriterWithAnEmptyTextEndsAtOnce) {
  engine::Text& own = textObject("Title", "");
  own.object().addComponent<TypeWriter>().speed = 0.25f;

  h.frame(kTextFrame);

  EXPECT_EQ(own.text, "");
  // The text would look the same if the sequence were still waiting, so the scheduler is asked as
  // well.
  EXPECT_EQ(h->routines().count(), 0u) << "the typing sequence still runs";
}

TEST_F(DailyTest, GetTheTextUrlNeverRequestsAnAddressThatIsNotOne) {
  // Covers a word without a scheme, two schemes that are not fetched, an empty address and a host
  // path that climbs upwards. Each must give one log line, no request, and leave the text alone.
  for (const char* address : {"YourURL", "ftp://files.example/a.txt", "file:///etc/passwd", "", "/../secret"}) {
    h.clearLogs();
    engine::Text& text = textObject("Message", "Hello from the scene");
    auto& get = text.object().addComponent<GetTheTextURL>();
    get.url = address;

    h.frames(3);

    EXPECT_TRUE(http().requests().empty()) << address;
    EXPECT_EQ(text.text, "Hello from the scene") << address;
    int lines = 0;
    for (const auto& l : h.logs()) lines += l.find("nothing fetched") != std::string::npos;
    EXPECT_EQ(lines, 1) << address;
    h->destroy(text.object());
    h.frame();
  }
}

TEST_F(DailyTest, ARefusedMessageIsOneLineAndTheScenesTextStays) {
  const std::pair<const char*, platform::HttpResult> cases[] = {
      {"not found", test::errorReply(404)}, {"empty", test::okReply("")}};
  for (const auto& [name, reply] : cases) {
    http().reply("https://news.example/today.txt", reply);
    engine::Text& text = textObject("Message", "Hello from the scene");
    text.object().addComponent<GetTheTextURL>().url = "https://news.example/today.txt";
    // Cleared after the component is added, so the single line expected below comes from the
    // fetch.
    h.clearLogs();

    h.frames(3);

    EXPECT_EQ(text.text, "Hello from the scene") << name;
    ASSERT_EQ(h.logs().size(), 1u) << name;
    // Checks the start of the line, up to the colon; the reason that follows differs between the
    // two cases.
    EXPECT_EQ(h.logs()[0].rfind("GetTheTextURL on 'Canvas/Message': text 'https://news.example/today.txt' not shown: ", 0),
              0u)
        << h.logs()[0];
    h->destroy(text.object());
    h.frame();
  }
}

TEST_F(DailyTest, GetTheTextUrlTypesARichTextWithoutShowingMarkup) {
  http().reply("https://news.example/today.txt", test::okReply("Go <link=\"https://a.example/\">here</link>"));
  engine::Text& text = textObject("Message", "");
  auto& get = text.object().addComponent<GetTheTextURL>();
  get.url = "https://news.example/today.txt";
  get.Interval = 0.125f;

  // The reply has 41 characters with its markup. Sixty frames are enough even at one of them per
  // frame.
  Runs seen = runs([&] { return text.plainText(); }, 60, kTextFrame);

  // Looks at each state on the way, not just the last: a tag cut off halfway would show up as a
  // "<" in the plain text.
  for (const auto& [plain, n] : seen) EXPECT_EQ(plain.find('<'), std::string::npos) << plain;
  // The text's last character is the closing tag's '>', so the whole link shows.
  EXPECT_EQ(seen.back().first, "Go here");
  ASSERT_EQ(text.links().size(), 1u);
  EXPECT_EQ(text.links()[0].id, "https://a.example/");
}

}  // namespace
}  // namespace daily
