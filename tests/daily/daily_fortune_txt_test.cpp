/*
 * Runs the fortune component in a headless harness with recorded HTTP replies and checks the typed
 * text, the day's stars, the sparkles and the way back to the hub. Each test sets its reply or
 * holds replies back, builds the objects, then advances frames, since the component starts on the
 * first frame and not when it is added. Typing tests read the text after every frame and compare
 * the runs of equal values. Star tests seed the random generator before that first frame, which is
 * when the count is drawn.
 */
#include "daily/daily_fortune_txt.h"

#include "daily_fixture.h"
#include "engine/time/random.h"
#include "engine/render/sprite_display.h"

namespace daily {
namespace {

using test::DailyTest;
using test::hostAddress;

constexpr float kFrame = 0.125f;  // exact in binary, so waits end on known frames

class FortuneTest : public DailyTest {
 protected:
  FortuneTest() : DailyTest() {}

  // The fortune object with five disabled stars and a sparkle template.
  DailyFortuneTxt& build(const std::string& sceneText = "Your fortune is on its way", float speed = 0.5f,
                         int starCount = 5) {
    engine::Text& text = textObject("Fortune", sceneText);
    auto& fortune = text.object().addComponent<DailyFortuneTxt>();
    fortune.speed = speed;
    fortune.FortuneTxt = &text;
    for (int i = 0; i < starCount; ++i) {
      auto& star = h->createObject("Star" + std::to_string(i), &canvas());
      star.addComponent<engine::RectTransform>();
      auto& image = star.addComponent<engine::Image>();
      // Images start disabled, so those found enabled later were switched on by the component.
      image.setEnabled(false);
      fortune.Stars.emplace_back(&image);
    }
    auto& sparkle = h->createObject("Sparkle");
    sparkle.addComponent<engine::SpriteDisplay>();
    // The template is tilted so that a copy standing at 0 degrees proves its turn was set and not
    // inherited.
    sparkle.transform().setLocalEulerAngles({0, 0, 30});
    fortune.FortuneTxt = &text;
    fortune._Star = &sparkle;
    return fortune;
  }

  std::string shown() { return h->find("Canvas/Fortune")->getComponent<engine::Text>()->text; }

  // Empty references count as zero, and each enabled image adds one.
  int enabledStars(const DailyFortuneTxt& f) {
    int n = 0;
    for (const auto& s : f.Stars) n += s.tryGet() && s.tryGet()->enabled();
    return n;
  }

  // Copies keep the template's name, so they are counted by name and the template taken off. With
  // nothing built yet the result is -1.
  int sparkles() {
    int n = 0;
    for (auto* o : h->allObjects()) n += o->name() == "Sparkle";
    return n - 1;  // the template
  }
};

TEST_F(FortuneTest, TypesThePrefixesOfTheFortuneEachForOneStep) {
  http().reply(hostAddress("/1Game/Test.txt"), test::okReply("abc"));
  build();

  // The 24 frames split as 1 + 4 + 4 + 15: the empty prefix fills frames 2 to 5, "a" frames 6 to
  // 9, and "ab" the rest. The final "c" is never typed.
  auto seen = runs([&] { return shown(); }, 24, kFrame);

  // Frame 1 starts the request, frame 2 brings the reply; then each prefix
  // stays for 0.5 s (4 frames) and the last one stays for good.
  std::vector<std::pair<std::string, int>> expected{{"Your fortune is on its way", 1}, {"", 4}, {"a", 4}, {"ab", 15}};
  EXPECT_EQ(seen, expected);
  ASSERT_EQ(http().requests().size(), 1u);
  EXPECT_EQ(http().requests()[0].second, hostAddress("/1Game/Test.txt"));
}

// A fortune of 30,000 letters: typing it holds the shown prefix, never all
// of them at once (that would be 450 MB here; 34 GB at the content limit).
TEST_F(FortuneTest, ALongFortuneIsTypedWithoutHoldingEveryPrefix) {
  const std::string text(30000, 'a');
  http().reply(hostAddress("/1Game/Test.txt"), test::okReply(text));
  build("", 0.125f);
  // Read once the reply and objects exist, so the difference covers only what starting and typing
  // add.
  const std::size_t before = harness::liveHeapBytes();

  // The reply comes on the second frame, with the empty prefix; then a letter a frame.
  h.frames(5, kFrame);

  const std::size_t after = harness::liveHeapBytes();
  EXPECT_EQ(shown(), std::string(3, 'a')) << "one prefix a step, the timing kept";
  EXPECT_LT(after, before + 4 * 1024 * 1024) << "held " << (after - before) << " bytes more";
}

TEST_F(FortuneTest, ANonAsciiFortuneIsTypedOneLetterAtATime) {
  // Four letters in eight bytes, of lengths 2, 1, 2 and 3. Cutting by bytes would show broken
  // halves; cutting by letters gives three prefixes after the empty one, the last letter staying
  // untyped.
  http().reply(hostAddress("/1Game/Test.txt"), test::okReply("\xc3\xa9t\xc3\xa9\xe2\x98\x85"));
  build("", 0.5f);

  auto seen = runs([&] { return shown(); }, 20, kFrame);

  std::vector<std::string> values;
  for (auto& [v, n] : seen) values.push_back(v);
  std::vector<std::string> expected{"", "\xc3\xa9", "\xc3\xa9t", "\xc3\xa9t\xc3\xa9"};
  EXPECT_EQ(values, expected);
}

TEST_F(FortuneTest, TheScenesTextStaysWhenTheServerFailsOrSendsNothing) {
  struct Case {
    const char* name;
    platform::HttpResult reply;
  };
  const Case cases[] = {{"not found", test::errorReply(404)},
                        {"server error", test::errorReply(500)},
                        {"empty fortune", test::okReply("")}};
  for (const Case& c : cases) {
    clearScene();
    http().reply(hostAddress("/1Game/Test.txt"), c.reply);
    build("Stars are shining for you");
    // Clears what building and earlier cases logged, so the count below belongs to this case
    // alone.
    h.clearLogs();

    h.step(3);

    EXPECT_EQ(shown(), "Stars are shining for you") << c.name;
    int lines = 0;
    for (const auto& l : h.logs())
      lines += l.rfind("DailyFortuneTxt on 'Canvas/Fortune': text '/1Game/Test.txt' not shown: ", 0) == 0;
    EXPECT_EQ(lines, 1) << c.name << ": a refused fortune is said in one line";
  }
}

TEST_F(FortuneTest, StarsNumberThreeToFiveAndOnlyAFiveStarDaySparkles) {
  // Held replies keep the fortune from arriving, so only the work done at the start is seen. The
  // request is still recorded.
  http().hold(true);
  std::map<int, int> days;
  for (std::uint64_t seed = 1; seed <= 120; ++seed) {
    clearScene();
    // Seeded after the clearing, which runs a frame of its own, so that nothing drawn there can
    // shift the sequence the new component sees.
    h->random().seed(seed);
    DailyFortuneTxt& f = build();

    h.frame();

    int j = f.stars();
    ++days[j];
    EXPECT_GE(j, 3) << "seed " << seed;
    EXPECT_LE(j, 5) << "seed " << seed;
    EXPECT_EQ(enabledStars(f), j) << "seed " << seed;
    EXPECT_EQ(sparkles(), j == 5 ? 2 : 0) << "seed " << seed;
    EXPECT_TRUE(h.logged(std::to_string(j))) << "seed " << seed;
  }
  // With every count already held between 3 and 5, three distinct keys mean that all of them
  // occurred.
  EXPECT_EQ(days.size(), 3u) << "every count from 3 to 5 comes up";
}

TEST_F(FortuneTest, SparklesStandStillAtTheirPlaceAndGoAfterFourAndFiveSeconds) {
  http().hold(true);
  // Tries seeds until one gives five stars, the only count that makes sparkles. The first test
  // sees -1, so the loop always builds at least once, and the limit inside stops an endless
  // search.
  for (std::uint64_t seed = 1; sparkles() != 2; ++seed) {
    ASSERT_LT(seed, 100u) << "no five-star day in 100 seeds";
    clearScene();
    h->random().seed(seed);
    build();
    h.frame();
  }
  for (auto* o : h->allObjects()) {
    // Skips the template, which is the object the lookup by name is taken to return, and leaves
    // the two copies.
    if (o->name() != "Sparkle" || o == h->find("Sparkle")) continue;
    EXPECT_EQ(o->transform().position(), (engine::Vec3{1.5f, 0, 0}));
    EXPECT_FLOAT_EQ(o->transform().rotationZ(), 0);
  }

  // The steps straddle both lifetimes: about 3.9 s, 4.1 s, 4.8 s and 5.2 s after the start, so one
  // copy goes near 4 s and the other near 5 s.
  h.step(3.9);
  EXPECT_EQ(sparkles(), 2);
  h.step(0.2);
  EXPECT_EQ(sparkles(), 1);
  h.step(0.7);
  EXPECT_EQ(sparkles(), 1);
  h.step(0.4);
  EXPECT_EQ(sparkles(), 0);
}

TEST_F(FortuneTest, FewerStarImagesThanTheDaysCountIsNoFault) {
  http().hold(true);
  h->random().seed(1);
  // Two images are too few whatever the seed, as the count is never below 3.
  DailyFortuneTxt& f = build("x", 0.5f, 2);

  h.frame();

  EXPECT_EQ(enabledStars(f), 2);
  EXPECT_EQ(http().requests().size(), 1u) << "start went on to fetch the fortune";
  EXPECT_TRUE(h.loggedContaining("fewer than the"));
}

TEST_F(FortuneTest, GotoMainOpensTheHub) {
  http().hold(true);
  DailyFortuneTxt& f = build();
  h.frame();

  f.GotoMain();
  // The scene name is read after one more frame, which gives the requested load its chance to
  // happen.
  h.frame();

  EXPECT_EQ(h->activeSceneName(), "MenuScene");
}

}  // namespace
}  // namespace daily
