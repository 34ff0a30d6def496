#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/image.h"
#include "engine/storage/preferences.h"
#include "engine/ui/text.h"
#include "levels/answers.h"
#include "levels/family_levels.h"
#include "levels/ladders.h"
#include "math/math_learn.h"
#include "math/math_match.h"
#include "math/math_round.h"
#include "math/math_voice.h"
#include "math_fixture.h"

namespace math::test {
namespace {

// Each clip lasts this long; with the voice's gap of 0.1, words start 0.5 s apart, so a five-word
// sentence takes about 2.5 s.
constexpr float kWord = 0.4f;
// The voice gets just this one praise, so a test can name the exact clip it expects.
constexpr const char* kPraise = "praise_a";

// A voice whose clips are named after what they say ("n7", "plus", ...),
// an effects source, and one activity panel built from its parts.
class ActivityTest : public MathTest {
 protected:
  // The clip has a name and a length but no samples are set: the tests look at which clip started
  // and when, not at sound.
  void clip(const std::string& name, float length = kWord) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->length = length;
    h->assets().add(c);
  }

  // Has to run inside the load callback, before the panel whose fields name "Voice" and "Effects".
  // Both sources have playOnAwake off, so the recorded plays hold only what the activity asked
  // for.
  void voiceAndSounds(engine::Runtime& rt) {
    Json numbers = Json::array();
    // The position in the list equals the number spoken, 0 to 100, which reaches the largest
    // product of the tables, 10 × 10.
    for (int n = 0; n <= 100; ++n) {
      clip("n" + std::to_string(n));
      numbers.push_back("n" + std::to_string(n));
    }
    Json v = {{"numbers", numbers}, {"praise", {kPraise}}, {"tryAgain", "tryagain"}, {"gap", 0.1}};
    // Each word serves as both the field name and the clip name, so a list of spoken clips reads
    // like the sentence.
    for (const char* w : {"plus", "minus", "times", "dividedBy", "equals", "what", "rootOf", "whichIsMore", "or",
                          "whatComesNext", "howMany"}) {
      clip(w);
      v[w] = w;
    }
    for (const char* c : {kPraise, "tryagain", "intro", "right", "oops", "stars"}) clip(c);
    auto& voice = rt.createObject("Voice");
    voice.addComponent<engine::AudioSource>().playOnAwake = false;
    addByName(voice, "MathVoice", v);
    rt.createObject("Effects").addComponent<engine::AudioSource>().playOnAwake = false;
  }

  // Fields that the round and the learn panel have in common; the builders add their own with
  // update. The paths match the objects made by panelWithResult, and bestKey is the preference the
  // star tests read.
  Json sharedFields(const std::string& op, int low, int high) {
    return {{"operation", op},
            {"low", low},
            {"high", high},
            {"voice", "Voice"},
            {"effects", "Effects"},
            {"intro", "intro"},
            {"rightSound", "right"},
            {"wrongSound", "oops"},
            {"finishSound", "stars"},
            {"resultPanel", "Canvas/Panel/Result"},
            {"stars", {"Canvas/Panel/Result/Star0", "Canvas/Panel/Result/Star1", "Canvas/Panel/Result/Star2"}},
            {"resultText", "Canvas/Panel/Result/Count"},
            {"bestKey", "math.stars.Test"}};
  }

  // Builds the canvas, the panel and the result with its three stars and count. Callers hang
  // further parts on the returned panel before adding the activity component to it.
  engine::SceneObject& panelWithResult(engine::Runtime& rt) {
    auto& canvas = rt.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::RectTransform>();
    auto& panel = element("Panel", canvas).object();
    auto& result = element("Result", panel).object();
    for (int k = 0; k < 3; ++k) element("Star" + std::to_string(k), result);
    element("Count", result).object().addComponent<engine::Text>();
    return panel;
  }

  engine::Text& textAt(engine::SceneObject& parent, const std::string& name) {
    auto& t = element(name, parent).object().addComponent<engine::Text>();
    return t;
  }

  // A round panel: question, typed answer, progress, four choices, twenty dots.
  MathRound& buildRound(const std::string& op, int low, int high, Json extra = Json::object()) {
    load([this, op, low, high, extra](engine::Runtime& rt) {
      voiceAndSounds(rt);
      auto& panel = panelWithResult(rt);
      for (const char* t : {"Question", "Entry", "Progress"}) textAt(panel, t);
      Json choices = Json::array(), dots = Json::array();
      for (int k = 0; k < 4; ++k) {
        auto& c = element("Choice" + std::to_string(k), panel, {-450.f + 300.f * static_cast<float>(k), -170});
        textAt(c.object(), "Label");
        choices.push_back("Canvas/Panel/Choice" + std::to_string(k));
      }
      for (int k = 0; k < 20; ++k) {
        element("Dot" + std::to_string(k), panel).object().addComponent<engine::Image>();
        dots.push_back("Canvas/Panel/Dot" + std::to_string(k));
      }
      Json f = sharedFields(op, low, high);
      f.update({{"question", "Canvas/Panel/Question"},
                {"entry", "Canvas/Panel/Entry"},
                {"progress", "Canvas/Panel/Progress"},
                {"choices", choices},
                {"hintDots", dots},
                {"cheer", "Canvas/Panel/Question"}});
      f.update(extra);
      addByName(panel, "MathRound", f);
    });
    return *h->find("Canvas/Panel")->getComponent<MathRound>();
  }

  // The path must lead to an object that has a Text; there is no check for a missing one.
  std::string text(const std::string& path) { return h->find(path)->getComponent<engine::Text>()->text; }
  bool shown(const std::string& path) { return h->find(path)->activeSelf(); }
  // Keeps the voice's clips in the order they were played and leaves out the effects, so a "right"
  // or "oops" sound does not break up an expected sentence.
  std::vector<std::string> said() {
    std::vector<std::string> out;
    for (auto& p : h->audio().plays())
      if (p.source == "Voice") out.push_back(p.clip);
    return out;
  }

  void type(MathRound& r, int value) {
    for (char d : std::to_string(value)) r.Digit(d - '0');
    r.Submit();
  }
  // Steps until the round shows its next problem (or ends).
  void untilReady(MathRound& r) {
    for (int i = 0; i < 2000 && r.waiting(); ++i) h.frame(1.f / 60);
    ASSERT_FALSE(r.waiting());
  }
  int wrongFor(const Problem& p) { return p.answer() + 1; }
  // Plays one whole round on the pad, every problem right at the first try or
  // every one missed twice; returns the largest number the round showed.
  int playRound(MathRound& round, bool right) {
    round.Begin();
    int largest = 0;
    for (int i = 0; i < 100 && round.running(); ++i) {
      const Problem p = round.current();
      largest = std::max({largest, p.left, p.right, p.result});
      type(round, right ? p.answer() : wrongFor(p));
      if (!right) type(round, wrongFor(p));
      untilReady(round);
    }
    EXPECT_FALSE(round.running());
    return largest;
  }
};

// Four clips at 0.5 s each are done after 2 s, so the 5 s below leave time for an unexpected fifth
// one to show up.
TEST_F(ActivityTest, BeginSpeaksTheIntroAndTheProblemWordByWord) {
  MathRound& round = buildRound("plus", 0, 10);

  round.Begin();
  // A copy, so the expected words stay those of the first problem whatever the round does next.
  const Problem p = round.current();
  advance(5);

  EXPECT_EQ(said(),
            (std::vector<std::string>{"intro", "n" + std::to_string(p.left), "plus", "n" + std::to_string(p.right)}));
  auto plays = h->audio().plays();
  ASSERT_EQ(plays.size(), 4u);
  for (std::size_t i = 1; i < plays.size(); ++i)
    EXPECT_NEAR(plays[i].time - plays[i - 1].time, kWord + 0.1, 0.02) << "each word after the one before ends";
  EXPECT_EQ(text("Canvas/Panel/Question"), p.text());
  EXPECT_EQ(text("Canvas/Panel/Progress"), "1 / 10");
}

TEST_F(ActivityTest, ARoundOfTenOnThePadEndsWithThreeStarsAndRemembersTheBest) {
  MathRound& round = buildRound("plus", 0, 10);
  round.Begin();

  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(round.running()) << i;
    EXPECT_EQ(round.index(), i);
    type(round, round.current().answer());
    // Even a right answer puts the round into waiting, so the loop must let it get ready before
    // typing again.
    EXPECT_TRUE(round.waiting());
    untilReady(round);
  }

  EXPECT_FALSE(round.running());
  EXPECT_TRUE(shown("Canvas/Panel/Result"));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(shown("Canvas/Panel/Result/Star" + std::to_string(k))) << k;
  EXPECT_EQ(text("Canvas/Panel/Result/Count"), "10 right!");
  EXPECT_EQ(h->prefs().getInt("math.stars.Test"), 3);
  EXPECT_EQ(round.lastStars(), 3);
  auto starScale = [this](int k) {
    return h->find("Canvas/Panel/Result/Star" + std::to_string(k))->transform().localScale().x;
  };
  // Read before any time passes after the end: the result is already shown, but the third star
  // still has scale 0.
  EXPECT_FLOAT_EQ(starScale(2), 0) << "the stars pop up one after another";
  advance(1.5);
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(starScale(k), 1) << k;
  EXPECT_EQ(h->audio().playsOf("stars").size(), 1u);
}

TEST_F(ActivityTest, WrongAnswersNeverEndARoundAndStillEarnAStarWithoutLoweringTheBest) {
  MathRound& round = buildRound("minus", 0, 10);
  // A best of 2 is stored beforehand; this round earns 1 star, so the value must still be 2 at the
  // end.
  h->prefs().setInt("math.stars.Test", 2);
  round.Begin();

  for (int i = 0; i < 10; ++i) {
    const Problem p = round.current();
    // Cleared for each problem, so that said() returns only the reaction to the first wrong answer
    // and not the problem being read out.
    h->audio().clearPlays();
    type(round, wrongFor(p));
    EXPECT_EQ(round.index(), i) << "one wrong answer keeps the problem";
    EXPECT_FALSE(round.waiting());
    EXPECT_EQ(text("Canvas/Panel/Entry"), "?");
    EXPECT_EQ(said(), std::vector<std::string>{"tryagain"});
    type(round, wrongFor(p));
    EXPECT_TRUE(round.waiting()) << "the second shows the answer";
    EXPECT_EQ(text("Canvas/Panel/Question"), p.solvedText());
    untilReady(round);
  }

  EXPECT_FALSE(round.running());
  EXPECT_EQ(round.rightFirstTime(), 0);
  EXPECT_EQ(round.lastStars(), 1);
  EXPECT_TRUE(shown("Canvas/Panel/Result/Star0"));
  EXPECT_FALSE(shown("Canvas/Panel/Result/Star1"));
  EXPECT_EQ(text("Canvas/Panel/Result/Count"), "0 right!");
  EXPECT_EQ(h->prefs().getInt("math.stars.Test"), 2);
}

TEST_F(ActivityTest, ARightAnswerAfterAMissCountsButNotAtTheFirstTry) {
  MathRound& round = buildRound("times", 1, 10);
  round.Begin();

  type(round, wrongFor(round.current()));
  // Drops the problem's words and the try-again clip, so the sentence after the right answer
  // starts the list.
  h->audio().clearPlays();
  const Problem p = round.current();
  type(round, p.answer());
  // The six clips take about 3 s; after 4 s the round has moved on and may already be speaking the
  // next problem, which is why only the first six are compared.
  advance(4);

  EXPECT_EQ(round.rightFirstTime(), 0);
  EXPECT_EQ(round.index(), 1);
  std::vector<std::string> expected{"n" + std::to_string(p.left),   "times", "n" + std::to_string(p.right), "equals",
                                    "n" + std::to_string(p.result), kPraise};
  std::vector<std::string> got = said();
  ASSERT_GE(got.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 6), expected) << "the whole sentence, then praise";
  EXPECT_EQ(h->audio().playsOf("right").size(), 1u);
}

TEST_F(ActivityTest, ThePadTakesAtMostThreeDigitsAndErases) {
  MathRound& round = buildRound("plus", 0, 10);
  round.Begin();

  // The entry goes 0, 1, 12, 123: the 1 replaces the zero and the 4 is ignored because three
  // digits are there.
  for (int d : {0, 1, 2, 3, 4}) round.Digit(d);
  EXPECT_EQ(text("Canvas/Panel/Entry"), "123") << "a leading zero gives way";
  // Four erases for three digits: the last one meets an empty entry and must change nothing.
  round.Erase();
  round.Erase();
  round.Erase();
  round.Erase();
  EXPECT_EQ(text("Canvas/Panel/Entry"), "?");
  round.Submit();
  // A value that is no single digit is ignored, so the entry stays at "?".
  round.Digit(12);

  EXPECT_EQ(round.index(), 0);
  EXPECT_FALSE(round.waiting()) << "nothing typed, nothing checked";
  EXPECT_EQ(text("Canvas/Panel/Entry"), "?");
}

TEST_F(ActivityTest, AQuizOffersFourAnswersAndTheRightOneMovesOn) {
  MathRound& round = buildRound("divide", 1, 10);
  round.Begin();

  const auto& values = round.choiceValues();
  ASSERT_EQ(values.size(), 4u);
  // The place of the right answer varies, so it is looked up by value; the assertion below stops
  // the test if none of the four matches.
  int right = -1;
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(text("Canvas/Panel/Choice" + std::to_string(k) + "/Label"), std::to_string(values[k]));
    if (values[k] == round.current().answer()) right = k;
  }
  ASSERT_GE(right, 0);
  // Takes the neighbouring choice, wrapping from the last to the first: with the right one at 3,
  // it picks 0. This miss is why rightFirstTime stays 0 after the right choice.
  round.Choose((right + 1) % 4);
  EXPECT_EQ(round.index(), 0);
  round.Choose(right);
  untilReady(round);

  EXPECT_EQ(round.index(), 1);
  EXPECT_EQ(round.rightFirstTime(), 0);
}

TEST_F(ActivityTest, ARoundHasOneToAHundredProblemsWhateverTheSceneSays) {
  // Pairs of requested and actual problem counts: 0 and -5 are raised to 1, 3 is kept, a billion
  // is cut to 100. Each turn loads a new scene, so the round is fetched again.
  for (auto [asked, got] : {std::pair{0, 1}, {-5, 1}, {3, 3}, {1000000000, 100}}) {
    MathRound& round = buildRound("plus", 0, 10, {{"problems", asked}});

    round.Begin();

    EXPECT_EQ(text("Canvas/Panel/Progress"), "1 / " + std::to_string(got)) << asked;
  }
}

TEST_F(ActivityTest, WhichIsMoreOffersTheTwoNumbersOnly) {
  MathRound& round = buildRound("more", 0, 20);
  round.Begin();

  EXPECT_EQ(round.choiceValues().size(), 2u);
  EXPECT_TRUE(shown("Canvas/Panel/Choice1"));
  EXPECT_FALSE(shown("Canvas/Panel/Choice2"));
  EXPECT_FALSE(shown("Canvas/Panel/Choice3"));
  auto x = [this](int k) {
    return h->find("Canvas/Panel/Choice" + std::to_string(k))
        ->getComponent<engine::RectTransform>()
        ->anchoredPosition()
        .x;
  };
  // These are the places Choice1 and Choice2 were built at, so the round must have moved Choice0
  // and Choice1 there.
  EXPECT_FLOAT_EQ(x(0), -150) << "the two take the middle places";
  EXPECT_FLOAT_EQ(x(1), 150);
}

TEST_F(ActivityTest, DotsCountOutSmallSumsInTwoColoursAndHideForLargeOnes) {
  MathRound& round = buildRound("plus", 0, 20);
  round.Begin();

  for (int i = 0; i < 10; ++i) {
    const Problem p = round.current();
    int shownDots = 0, firstColour = 0;
    for (int k = 0; k < 20; ++k) {
      auto* o = h->find("Canvas/Panel/Dot" + std::to_string(k));
      if (!o->activeSelf()) continue;
      ++shownDots;
      // The comparison adds 1 or 0. For 3 + 5, eight dots are shown and three of them have
      // hintColor, the left number's colour.
      firstColour += o->getComponent<engine::Image>()->color == round.hintColor;
    }
    EXPECT_EQ(shownDots, p.result) << p.text();
    EXPECT_EQ(firstColour, p.left) << p.text();
    type(round, p.answer());
    untilReady(round);
  }
}

TEST_F(ActivityTest, BalloonsRiseAndComeBackFromBelow) {
  // The way from -400 to 400 is 800 units, which takes 8 s at a speed of 100.
  MathRound& round =
      buildRound("plus", 0, 10, {{"floating", true}, {"riseFrom", -400}, {"riseTo", 400}, {"riseSpeed", 100}});
  round.Begin();
  auto y = [this](int k) {
    return h->find("Canvas/Panel/Choice" + std::to_string(k))
        ->getComponent<engine::RectTransform>()
        ->anchoredPosition()
        .y;
  };
  const float start = y(0);

  advance(1);
  EXPECT_NEAR(y(0), start + 100, 2);
  // Nine seconds in all make 900 units, more than the whole way, so every balloon must have come
  // back from below at least once.
  advance(8);

  EXPECT_LE(y(0), 400);
  EXPECT_GE(y(0), -400);
  EXPECT_NE(y(0), y(1)) << "balloons come up one after another";
}

TEST_F(ActivityTest, AnUnknownOperationIsRefusedByCheckAndAddsWhenPlayed) {
  MathRound& round = buildRound("subtract", 0, 10);

  round.Begin();

  EXPECT_TRUE(h.loggedContaining("MathRound on 'Canvas/Panel': 'operation' is 'subtract'; use one of plus, minus"));
  EXPECT_EQ(round.current().op, Operation::Plus);
  // rfind at position 0 tests that the message begins with this text.
  EXPECT_EQ(round.classInfo()->check(round).rfind("'operation' is 'subtract'", 0), 0u);
  // The check reads the field as it is now, so correcting it on the live component clears the
  // message.
  round.operation = "minus";
  EXPECT_EQ(round.classInfo()->check(round), "");
}

// ---- levels ----

TEST_F(ActivityTest, PerfectRoundsReachFurtherAndRepeatedMissesComeBack) {
  clip(levels::kLevelUpClip, 1.5f);
  MathRound& round = buildRound("plus", 0, 10, {{"problems", 30}});
  auto level = [this] { return levels::LevelTrack(h->prefs(), *levels::ladder("math")).level(); };

  EXPECT_LE(playRound(round, true), 10);
  EXPECT_EQ(level(), 1) << "one round is not a run";
  EXPECT_TRUE(h->audio().playsOf(levels::kLevelUpClip).empty());
  EXPECT_LE(playRound(round, true), 10) << "the level never changes during a round";
  EXPECT_EQ(level(), 2);
  EXPECT_EQ(h->audio().playsOf(levels::kLevelUpClip).size(), 1u) << "going up cheers";

  // Twice as far: 0 to 20.
  const int reach = playRound(round, true);
  EXPECT_GT(reach, 10);
  EXPECT_LE(reach, 20);
  playRound(round, true);
  EXPECT_EQ(level(), 3);
  EXPECT_GT(playRound(round, false), 20) << "five times as far: 0 to 50";

  // Misses: three rounds in a row go down one level, quietly.
  h->audio().clearPlays();
  playRound(round, false);
  EXPECT_EQ(level(), 3);
  playRound(round, false);
  EXPECT_EQ(level(), 2);
  EXPECT_TRUE(h->audio().playsOf(levels::kLevelUpClip).empty());
}

TEST_F(ActivityTest, ARoundCountsItsTopicItsStarsAndTheNumbersRightAtTheFirstTry) {
  MathRound& round = buildRound("plus", 0, 10);
  round.Begin();
  const int firstAnswer = round.current().answer();
  type(round, firstAnswer);
  untilReady(round);
  const Problem missed = round.current();
  type(round, wrongFor(missed));
  type(round, missed.answer());
  untilReady(round);
  while (round.running()) {
    type(round, round.current().answer());
    untilReady(round);
  }
  EXPECT_EQ(levels::mathAsked(h->prefs(), "plus"), 10);
  EXPECT_EQ(levels::mathRight(h->prefs(), "plus"), 9);
  EXPECT_EQ(levels::mathAsked(h->prefs(), "minus"), 0);
  EXPECT_EQ(levels::stars(h->prefs()), 3);
  EXPECT_TRUE(levels::numberKnown(h->prefs(), firstAnswer));
  if (missed.answer() != firstAnswer) EXPECT_FALSE(levels::numberKnown(h->prefs(), missed.answer()));

  playRound(round, false);
  EXPECT_EQ(levels::mathAsked(h->prefs(), "plus"), 20);
  EXPECT_EQ(levels::mathRight(h->prefs(), "plus"), 9);
  EXPECT_EQ(levels::stars(h->prefs()), 4) << "a round of misses still earns its one star";
}

TEST_F(ActivityTest, AFixedLevelIsPlayedWhateverTheRounds) {
  MathRound& round = buildRound("plus", 0, 10, {{"problems", 30}});
  levels::LevelTrack(h->prefs(), *levels::ladder("math")).fix(2);
  for (int i = 0; i < 3; ++i) {
    const int reach = playRound(round, false);
    EXPECT_GT(reach, 10) << i;
    EXPECT_LE(reach, 20) << i;
  }
  EXPECT_EQ(levels::LevelTrack(h->prefs(), *levels::ladder("math")).reached(), 1);
}

// ---- learn ----

class LearnTest : public ActivityTest {
 protected:
  // Builds the learn panel with a hundred dots, enough for 10 × 10, and starts with the table of
  // 3.
  MathLearn& buildLearn(const std::string& op) {
    load([this, op](engine::Runtime& rt) {
      voiceAndSounds(rt);
      auto& panel = panelWithResult(rt);
      textAt(panel, "Line");
      textAt(panel, "Title");
      Json dots = Json::array();
      for (int k = 0; k < 100; ++k) {
        element("Dot" + std::to_string(k), panel).object().addComponent<engine::Image>();
        dots.push_back("Canvas/Panel/Dot" + std::to_string(k));
      }
      Json f = sharedFields(op, 1, 10);
      f.update({{"line", "Canvas/Panel/Line"}, {"title", "Canvas/Panel/Title"}, {"dots", dots}, {"number", 3}});
      addByName(panel, "MathLearn", f);
    });
    return *h->find("Canvas/Panel")->getComponent<MathLearn>();
  }
  // Rows and the dots in each row, read from the grid of ten columns.
  std::vector<int> rows() {
    // Dot r * 10 + c stands for row r, column c. Empty rows are left out, so 3 × 4 reads as 3, 3,
    // 3, 3 from dots 0-2, 10-12, 20-22 and 30-32.
    std::vector<int> out;
    for (int r = 0; r < 10; ++r) {
      int n = 0;
      for (int c = 0; c < 10; ++c) n += h->find("Canvas/Panel/Dot" + std::to_string(r * 10 + c))->activeSelf();
      if (n) out.push_back(n);
    }
    return out;
  }
};

TEST_F(LearnTest, TheTableOfTheChosenNumberLineByLineInGroups) {
  struct Case {
    const char* op;
    int steps;
    const char* line;
    std::vector<int> rows;
  } cases[] = {
      {"times", 0, "3 × 1 = 3", {3}},
      {"times", 3, "3 × 4 = 12", {3, 3, 3, 3}},
      {"times", 9, "3 × 10 = 30", std::vector<int>(10, 3)},
      {"times", 10, "3 × 1 = 3", {3}},
      {"divide", 1, "6 ÷ 3 = 2", {3, 3}},
      {"root", 2, "√9 = 3", {3, 3, 3}},
  };
  for (const auto& c : cases) {
    MathLearn& learn = buildLearn(c.op);
    learn.Begin();

    for (int i = 0; i < c.steps; ++i) learn.Next();

    EXPECT_EQ(text("Canvas/Panel/Line"), c.line) << c.op << " +" << c.steps;
    EXPECT_EQ(rows(), c.rows) << c.op << " +" << c.steps;
    engine::Vec2 sum{};
    int n = 0;
    for (int k = 0; k < 100; ++k)
      if (auto* o = h->find("Canvas/Panel/Dot" + std::to_string(k)); o->activeSelf()) {
        sum = sum + o->getComponent<engine::RectTransform>()->anchoredPosition();
        ++n;
      }
    EXPECT_NEAR(sum.x / static_cast<float>(n), 0, 1e-3) << "the groups stand centred";
    EXPECT_NEAR(sum.y / static_cast<float>(n), 0, 1e-3) << "the groups stand centred";
  }
}

TEST_F(LearnTest, EachLineIsSpokenAndAnotherTableCanBeChosen) {
  MathLearn& learn = buildLearn("times");
  learn.Begin();
  // Lets the first line of the table of 3 finish, about 2.5 s, before its plays are cleared.
  advance(4);
  h->audio().clearPlays();

  // Choose starts speaking the first line of 7, and Next follows in the same moment. Only the
  // first "n7" gets out before the second line, 7 × 2 = 14, takes over.
  learn.Choose(7);
  learn.Next();
  advance(4);

  EXPECT_EQ(said(), (std::vector<std::string>{"n7", "n7", "times", "n2", "equals", "n14"}))
      << "the new line cuts the old";
  EXPECT_EQ(text("Canvas/Panel/Title"), "Table of 7");
  // From the second line, one step back gives the first and another wraps round to the tenth.
  learn.Previous();
  learn.Previous();
  EXPECT_EQ(text("Canvas/Panel/Line"), "7 × 10 = 70");
  // 0 and 11 lie outside the range 1 to 10 given in the fields, so the table stays at 7.
  learn.Choose(0);
  learn.Choose(11);
  EXPECT_EQ(text("Canvas/Panel/Title"), "Table of 7");
}

}  // namespace
}  // namespace math::test
