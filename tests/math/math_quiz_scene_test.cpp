#include "engine/ui/image.h"
#include <set>
#include <string>
#include <vector>

#include "app/app_components.h"
#include "engine/audio/audio_system.h"
#include "engine/storage/preferences.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "harness/product_assets.h"
#include "math/math_learn.h"
#include "math/math_match.h"
#include "math/math_round.h"
#include "math_fixture.h"

namespace math::test {
namespace {

// The math scene file as the program loads it, with stand-ins for the
// generated pictures and sounds under the names of the asset manifests (so a
// name missing from a manifest refuses the scene).
class MathQuizSceneTest : public ::testing::Test {
 protected:
  MathQuizSceneTest() : h(harness::productAssets()) {
    registerOnce();
    static std::once_flag once;
    std::call_once(once, [] { app::registerAppComponents(engine::Registry::global()); });
    harness::addManifestStandIns(h.runtime());
    h->scenes().add("MenuScene", [](engine::Runtime&) {});
    h.loadScene("MathQuiz");
    h.step(3);
  }

  // Throws with the path, so a renamed or missing object fails the test by name instead of through
  // a null pointer.
  engine::SceneObject& at(const std::string& path) {
    engine::SceneObject* o = h->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // Computed from the current screen rectangle, so it gives where the element is at this moment.
  // Let a sliding panel arrive before using it.
  engine::Vec2 centreOf(const std::string& path) {
    engine::Rect r = at(path).getComponent<engine::RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // The default settle outlasts the slowest menu sequence, so the buttons have their width again
  // before the next tap. Tests that look at a short-lived state pass a smaller value.
  void tap(const std::string& path, double settle = 3) {
    h.tapScreen(centreOf(path));
    h.step(settle);
  }
  engine::Vec2 pos(const std::string& path) {
    return at(path).getComponent<engine::RectTransform>()->anchoredPosition();
  }
  // Exact comparison with the origin: a panel still sliding does not count as on screen.
  bool onScreen(const std::string& path) { return pos(path).x == 0 && pos(path).y == 0; }
  // Dereferences the result directly, so the object must carry a T.
  template <class T>
  T& component(const std::string& path) {
    return *at(path).getComponent<T>();
  }
  std::string text(const std::string& path) { return at(path).getComponent<engine::Text>()->text; }
  // Steps until the round shows its next problem.
  void untilReady(MathRound& r) {
    // The limit of 1200 frames keeps a round that never leaves its waiting state from hanging the
    // test; the caller's next checks then fail instead.
    for (int i = 0; i < 1200 && r.waiting(); ++i) h.frame();
  }

  harness::Harness h;
};

// The path a player takes: a button in the main menu, the menu it opens, then the activity buttons
// with the panel each one opens.
struct TopicButtons {
  const char* mainButton;  // under Canvas/MainMenu
  const char* menu;
  std::vector<std::pair<const char*, const char*>> activities;  // menu button, panel
};
// Button names and panel names follow different schemes, so each pair is spelled out. The Karakok
// and Game panels are not in the animation test's kActivityRows; here they are opened through
// their buttons.
const TopicButtons kTopics[] = {
    {"Addition",
     "PlusMenu",
     {{"Practice", "PlusPracticeScene"},
      {"Quiz", "PlusQuizScene"},
      {"Test", "PlusTestScene"},
      {"Balloons", "PlusPlayScene"},
      {"Match", "PlusMatchScene"}}},
    {"Subtraction",
     "MinusMenu",
     {{"Practice", "MinusPracticeScene"},
      {"Quiz", "MinusQuizScene"},
      {"Test", "MinusTestScene"},
      {"Balloons", "MinusPlayScene"},
      {"Match", "MinusMatchScene"}}},
    {"Multiplication",
     "MultiplyMenu",
     {{"Learn", "MultiplyLearnScene"},
      {"Exam", "MultiplyExamScene"},
      {"Practice", "MultiplyPracticeScene"},
      {"Quiz", "MultiplyQuizScene"},
      {"Test", "MultiplyTestScene"},
      {"Balloons", "MultiplyPlayScene"},
      {"Match", "MultiplyMatchScene"}}},
    {"Division",
     "DividedMenu",
     {{"Learn", "DividedLearnScene"},
      {"Exam", "DividedExamScene"},
      {"Practice", "DividePracticeScene"},
      {"Quiz", "DivideQuizScene"},
      {"Test", "DivideTestScene"},
      {"Balloons", "DividePlayScene"},
      {"Match", "DividedMatchScene"}}},
    {"Missingnumbers",
     "AlgebraicMenu",
     {{"Practice", "AlgebraicPracticeScene"},
      {"Quiz", "AlgebraicQuizScene"},
      {"Test", "AlgebraicTestScene"},
      {"Balloons", "AlgebraicPlayScene"},
      {"Match", "AlgebraicMatchScene"}}},
    {"Squareroots",
     "KarakokMenu",
     {{"Learn", "KarakokLearnScene"},
      {"Practice", "KarakokPracticeScene"},
      {"Quiz", "KarakokQuizScene"},
      {"Test", "KarakokTestScene"},
      {"Balloons", "KarakokPlayScene"}}},
    {"NumberGames",
     "GameMenu",
     {{"Whichismore", "GameMoreScene"},
      {"Countbytens", "GameTensScene"},
      {"Countthedots", "GameCountScene"},
      {"Balloonpop", "GameBalloonsScene"},
      {"Match", "GameMatchScene"}}},
};

TEST_F(MathQuizSceneTest, LoadsSpeaksAndRunsWithoutAFault) {
  h.step(5);

  std::string lines;
  for (auto& line : h.logs()) lines += "\n  " + line;
  EXPECT_TRUE(h.logs().empty()) << "unexpected log lines:" << lines;
  EXPECT_TRUE(onScreen("Canvas/MainMenu"));
  EXPECT_EQ(h->audio().playsOf("math_intro_menu").size(), 1u);
  // Collected while every component's check runs. The check loop alone would also pass if a
  // component were absent from the scene, so the names are compared afterwards.
  std::set<std::string> classes;
  for (auto* o : h->allObjects())
    for (auto& c : o->components()) {
      classes.insert(c->className());
      if (c->classInfo()->check) {
        EXPECT_EQ(c->classInfo()->check(*c), "") << o->path();
      }
    }
  for (const char* cls :
       {"Animations", "MathExtraPanels", "MathVoice", "MathRound", "MathLearn", "MathMatch", "MathMatchCard"})
    EXPECT_TRUE(classes.count(cls)) << cls;
}

// All topics run in one scene without a reload, so each has to leave the main menu usable for the
// next. The resting places match the animation tests: 2232 across for menus, 1150 up for panels.
TEST_F(MathQuizSceneTest, EveryPanelOpensAndClosesThroughItsButtons) {
  for (const auto& topic : kTopics) {
    const std::string menu = std::string("Canvas/") + topic.menu;

    tap(std::string("Canvas/MainMenu/") + topic.mainButton);

    // Stops the test here, because the taps below aim at buttons inside this menu.
    ASSERT_TRUE(onScreen(menu)) << topic.menu;
    EXPECT_FALSE(onScreen("Canvas/MainMenu"));
    for (auto [button, panel] : topic.activities) {
      const std::string p = std::string("Canvas/") + panel;
      tap(menu + "/" + button);
      EXPECT_TRUE(onScreen(p)) << panel;
      EXPECT_EQ(pos(menu).x, 2232) << panel;
      tap(p + "/Back");
      EXPECT_EQ(pos(p).y, 1150) << panel;
      EXPECT_TRUE(onScreen(menu)) << panel;
    }
    tap(menu + "/Back");
    EXPECT_TRUE(onScreen("Canvas/MainMenu")) << topic.menu;
    EXPECT_EQ(pos(menu).x, 2232) << topic.menu;
    EXPECT_TRUE(at("Canvas/Home").activeSelf());
  }
  std::string lines;
  for (auto& line : h.logs()) lines += "\n  " + line;
  EXPECT_TRUE(h.logs().empty()) << lines;
}

// A child who cannot read finds each topic and activity by its picture, and
// hears its name when it is touched: a topic says its name, an activity its
// name and then what to do.
TEST_F(MathQuizSceneTest, EveryTopicAndActivityHasAPictureAndSaysItsName) {
  // Returns an empty string if the Picture child, its image or the sprite is absent, so a single
  // comparison covers all three cases.
  auto pictureOf = [&](const std::string& button) {
    engine::SceneObject* picture = h->find(button + "/Picture");
    engine::Image* image = picture ? picture->getComponent<engine::Image>() : nullptr;
    return image && image->sprite ? image->sprite->name : std::string();
  };
  std::set<std::string> topicPictures;
  for (const auto& topic : kTopics) {
    const std::string menu = std::string("Canvas/") + topic.menu, main = std::string("Canvas/MainMenu/") + topic.mainButton;
    EXPECT_NE(pictureOf(main), "") << main;
    topicPictures.insert(pictureOf(main));
    const std::size_t before = h->audio().plays().size();
    tap(main);
    ASSERT_GT(h->audio().plays().size(), before);
    EXPECT_EQ(h->audio().plays()[before + 1].clip.rfind("math_topic_", 0), 0u) << main << " says its name";
    for (auto [button, panel] : topic.activities) {
      const std::string b = menu + "/" + button;
      EXPECT_EQ(pictureOf(b).rfind("math_pic_", 0), 0u) << b;
      const std::size_t from = h->audio().plays().size();
      // Only a short settle, so that the sounds collected next are those the touch sets off at the
      // start.
      tap(b, 0.2);
      std::vector<std::string> voice;
      // Other sources may play in the same moment, so only clips from Voice are kept; the first of
      // them has to be the name, before the instruction.
      for (std::size_t i = from; i < h->audio().plays().size(); ++i)
        if (h->audio().plays()[i].source == "Voice") voice.push_back(h->audio().plays()[i].clip);
      ASSERT_FALSE(voice.empty()) << b;
      EXPECT_EQ(voice[0].rfind("math_name_", 0), 0u) << b << " first says " << voice[0];
      // Gives the panel time to finish sliding in before its Back button is tapped.
      h.step(3);
      tap(std::string("Canvas/") + panel + "/Back");
    }
    tap(menu + "/Back");
  }
  // The set drops duplicates, so two topics sharing a picture would make it smaller than the
  // table.
  EXPECT_EQ(topicPictures.size(), std::size(kTopics)) << "each topic its own picture";
  std::string lines;
  for (auto& line : h.logs()) lines += "\n  " + line;
  EXPECT_TRUE(h.logs().empty()) << lines;
}

// Leaving for the hub is in the table of every room's Home button (tests/app).
TEST_F(MathQuizSceneTest, TheHomeButtonHidesInTopicMenusAndComesBackWithTheMainMenu) {
  tap("Canvas/MainMenu/Addition");
  EXPECT_FALSE(at("Canvas/Home").activeSelf());
  EXPECT_EQ(h->audio().playsOf("math_topic_plus").size(), 1u) << "the topic says its name";

  tap("Canvas/PlusMenu/Back");

  EXPECT_TRUE(at("Canvas/Home").activeSelf());
}

TEST_F(MathQuizSceneTest, AScriptedRoundOfAdditionPracticeCompletesOnThePad) {
  tap("Canvas/MainMenu/Addition");
  tap("Canvas/PlusMenu/Practice", 1);
  const std::string panel = "Canvas/PlusPracticeScene";
  auto& round = component<MathRound>(panel);
  ASSERT_TRUE(round.running());
  EXPECT_EQ(h->audio().playsOf("math_intro_pad").size(), 1u) << "the panel says what to do";

  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(text(panel + "/Progress"), std::to_string(i + 1) + " / 10");
    EXPECT_EQ(text(panel + "/Question"), round.current().text());
    // Types the answer digit by digit: 12 taps Key1, then Key2. The short settle keeps the round
    // in its waiting state after Ok, so that it can be observed below.
    for (char d : std::to_string(round.current().answer())) tap(panel + "/Key" + std::string(1, d), 0.05);
    tap(panel + "/Ok", 0.05);
    EXPECT_TRUE(round.waiting()) << i;
    // The next problem appears only after the wait, and reading the question earlier would compare
    // the old one. After the tenth answer there is no next problem and the round has stopped.
    untilReady(round);
  }

  EXPECT_FALSE(round.running());
  EXPECT_TRUE(at(panel + "/Result").activeSelf());
  EXPECT_EQ(text(panel + "/Result/Count"), "All done!");
  EXPECT_FALSE(at(panel + "/Result/Star0").activeSelf()) << "practice gives no stars";
  EXPECT_GE(h->audio().playsOf("fx_math_right").size(), 10u);

  // Again restarts the same round in place, so the panel stays open and only the result is hidden.
  tap(panel + "/Result/Again", 0.5);
  EXPECT_TRUE(round.running());
  EXPECT_FALSE(at(panel + "/Result").activeSelf());
}

TEST_F(MathQuizSceneTest, AnAdditionTestByTappingAnswersEndsWithStarsRemembered) {
  tap("Canvas/MainMenu/Addition");
  tap("Canvas/PlusMenu/Test", 1);
  const std::string panel = "Canvas/PlusTestScene";
  auto& round = component<MathRound>(panel);

  for (int i = 0; i < 10; ++i) {
    // Fetched again for every problem, since the choices belong to the current one.
    const auto& values = round.choiceValues();
    int right = 0;
    for (int k = 0; k < 4; ++k)
      if (values[k] == round.current().answer()) right = k;
    // One deliberate wrong tap on the first problem, on the neighbouring choice; the modulo wraps
    // choice 3 to 0. It costs that problem its point, hence 9 right out of 10, which still earns
    // three stars.
    if (i == 0) tap(panel + "/Choice" + std::to_string((right + 1) % 4), 0.05);
    tap(panel + "/Choice" + std::to_string(right), 0.05);
    untilReady(round);
  }

  EXPECT_FALSE(round.running());
  EXPECT_EQ(text(panel + "/Result/Count"), "9 right!");
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(at(panel + "/Result/Star" + std::to_string(k)).activeSelf());
  // Stars are saved under a key ending in the panel's name.
  EXPECT_EQ(h->prefs().getInt("math.stars.PlusTestScene"), 3);
  EXPECT_GE(h->audio().playsOf("praise_tryagain").size(), 1u);
}

// A wrong answer is seen, not only heard: the sign appears and the chosen
// answer fades; after the second the right one pops and the sum is shown whole.
TEST_F(MathQuizSceneTest, AWrongAnswerShowsAGentleSignThenTheRightAnswer) {
  tap("Canvas/MainMenu/Addition");
  tap("Canvas/PlusMenu/Quiz", 1);
  const std::string panel = "Canvas/PlusQuizScene";
  auto& round = component<MathRound>(panel);
  const engine::SceneObject& sign = at(panel + "/TryAgain");
  EXPECT_FALSE(sign.activeSelf());

  const auto& values = round.choiceValues();
  int right = 0;
  for (int k = 0; k < 4; ++k)
    if (values[k] == round.current().answer()) right = k;
  // Two different wrong choices: with the right one at 3 these are 0 and 1.
  const int first = (right + 1) % 4, second = (right + 2) % 4;
  auto alphaOf = [&](int k) { return component<engine::Image>(panel + "/Choice" + std::to_string(k)).color.a; };

  tap(panel + "/Choice" + std::to_string(first), 0.1);
  EXPECT_TRUE(sign.activeInHierarchy());
  EXPECT_NE(text(panel + "/TryAgain/Label"), "");
  EXPECT_LT(alphaOf(first), 0.6f);
  EXPECT_FLOAT_EQ(alphaOf(right), 1.f);
  // After one wrong answer the problem still stands unsolved, and the right choice must not be
  // given away by its look.
  EXPECT_EQ(text(panel + "/Question"), round.current().text());

  // The settle is short enough to catch the right answer while it is enlarged, before the next
  // problem replaces it.
  tap(panel + "/Choice" + std::to_string(second), 0.25);
  EXPECT_FALSE(sign.activeSelf()) << "the answer takes the sign's place";
  EXPECT_EQ(text(panel + "/Question"), round.current().solvedText());
  EXPECT_GT(at(panel + "/Choice" + std::to_string(right)).transform().localScale().x, 1.05f) << "the right one pops";

  untilReady(round);
  // Two wrong answers still move the round on to the next problem, with the sign gone and the
  // faded choices fully opaque again.
  EXPECT_EQ(round.index(), 1);
  EXPECT_FALSE(sign.activeSelf());
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(alphaOf(k), 1.f) << "choice " << k << " of the next problem";
}

TEST_F(MathQuizSceneTest, AMatchBoardIsSolvedByDraggingEachProblemOntoItsAnswer) {
  tap("Canvas/MainMenu/Addition");
  tap("Canvas/PlusMenu/Match", 1);
  const std::string panel = "Canvas/PlusMatchScene";
  auto& match = component<MathMatch>(panel);
  ASSERT_TRUE(match.running());

  for (int set = 0; set < 3; ++set) {
    ASSERT_EQ(match.set(), set);
    ASSERT_EQ(match.cardsInPlay(), 4u);
    for (std::size_t c = 0; c < 4; ++c) {
      const std::string card = panel + "/Card" + std::to_string(c);
      int target = -1, wrong = -1;
      // The conditional picks the variable to assign, so target gets the matching answer's index
      // and wrong the last one that doesn't match: with the target at 3, wrong ends at 2.
      for (int t = 0; t < 4; ++t) (match.answerOn(t) == match.problemOn(c).answer() ? target : wrong) = t;
      EXPECT_EQ(text(card + "/Label"), match.problemOn(c).text());
      // One wrong drop in the whole game. Three sets of four cards make 12, so the result below
      // reads 11 right.
      if (set == 0 && c == 0) {
        const engine::Vec2 home = centreOf(card);
        h.dragScreen(home, centreOf(panel + "/Answer" + std::to_string(wrong)), 12);
        h.step(0.5);
        EXPECT_FALSE(match.matched(c));
        EXPECT_NEAR(centreOf(card).x, home.x, 1) << "a wrong drop glides home";
      }
      // The card's centre is read again, because after the wrong drop it has travelled back to its
      // place.
      h.dragScreen(centreOf(card), centreOf(panel + "/Answer" + std::to_string(target)), 12);
      h.step(0.4);
      EXPECT_TRUE(match.matched(c)) << "set " << set << " card " << c;
    }
    // Leaves time for the next set to be laid out; the loop then asserts its number and that four
    // cards are in play.
    h.step(6);
  }

  EXPECT_FALSE(match.running());
  EXPECT_EQ(text(panel + "/Result/Count"), "11 right!");
  EXPECT_EQ(h->prefs().getInt("math.stars.PlusMatchScene"), 3);
}

TEST_F(MathQuizSceneTest, TheMultiplicationTableIsLearntLineByLine) {
  tap("Canvas/MainMenu/Multiplication");
  tap("Canvas/MultiplyMenu/Learn", 1);
  const std::string panel = "Canvas/MultiplyLearnScene";

  tap(panel + "/Table5", 0.2);
  // Choosing a table starts at its first line, so two taps on Next lead to the third, 5 × 3.
  tap(panel + "/Next", 0.2);
  tap(panel + "/Next", 0.2);

  EXPECT_EQ(text(panel + "/Line"), "5 × 3 = 15");
  int dots = 0;
  // Adds 1 for each active dot. All of the dots Dot0 to Dot99 must exist, since at throws
  // otherwise; the 15 active ones picture the product.
  for (int k = 0; k < 100; ++k) dots += at(panel + "/Dot" + std::to_string(k)).activeSelf();
  EXPECT_EQ(dots, 15);
}

}  // namespace
}  // namespace math::test
