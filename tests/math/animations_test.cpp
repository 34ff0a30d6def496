/*
 * Plays the menu animations of the Animations component in a scene built in code, then checks
 * panel positions, button widths and the Home button at chosen moments. Tables pair open and close
 * operations with the panels, button lists and timing they should set in motion, and the
 * table-driven tests loop over them. There, call runs an operation and restarts the clock t0, the
 * expect helpers queue Probes relative to t0, and runProbes advances time and compares.
 * Expectations therefore have to be queued after the call and before time moves on. Between
 * operations settle lets running tweens finish, so the next one starts from known values.
 */
#include <algorithm>
#include <array>
#include <vector>

#include "engine/time/tweens.h"
#include "math/animations.h"
#include "math_fixture.h"

namespace math::test {
namespace {

using engine::Vec2;

// Final width and start delay for a row of buttons, matched by index. Both vectors need the same
// length, because expectUnfold loops over widths and indexes delays with the same i.
struct Seq {
  std::vector<float> widths;
  std::vector<float> delays;
};
const Seq A6at07{{0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f}, {0.5f, 0.7f, 0.9f, 1.1f, 1.3f, 1.5f}};
const Seq A6at1{{1, 1, 1, 1, 1, 1}, {0.5f, 0.7f, 0.9f, 1.1f, 1.3f, 1.5f}};
// The steps are 0.2 s except the last, which is 0.3 s: the seventh button starts at 1.8 s and,
// with a 1 s unfold, ends at 2.8 s.
const Seq A7mixed{{1, 1, 0.7f, 1, 0.7f, 0.7f, 0.7f}, {0.5f, 0.7f, 0.9f, 1.1f, 1.3f, 1.5f, 1.8f}};
// Same widths and spacing as A6at07, but every button starts 0.25 s earlier.
const Seq B6at07{{0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f}, {0.25f, 0.45f, 0.65f, 0.85f, 1.05f, 1.25f}};

const char* const kMenus[] = {"PlusMenu",      "MinusMenu",   "MultiplyMenu", "DividedMenu",
                              "AlgebraicMenu", "KarakokMenu", "GameMenu"};
// The number is how many buttons buildScene creates for the list, named by index: PlusMenuButtons0
// to PlusMenuButtons5. It has to equal the length of the sequences used with that list, or the
// probes would look up buttons that don't exist.
const std::pair<const char*, int> kLists[] = {
    {"MainMuneButtons", 6},    {"PlusMenuButtons", 6},      {"MinusMenuButtons", 6},   {"MultiplyMenuButtons", 7},
    {"DividedMenuButtons", 7}, {"AlgebraicMenuButtons", 6}, {"KarakokMenuButtons", 6}, {"GameMenuButtons", 6}};

// One activity panel over a topic menu. The sequence describes how the menu's buttons unfold once
// the panel closes; for the plus and minus menus it is wider than the one used when the menu
// itself opens.
struct ActivityRow {
  const char* panel;
  const char* open;
  const char* close;
  const char* menu;
  const char* buttons;
  const Seq* onClose;
};
// Operation names go to callOperation exactly as written, including their letter case, and panel
// names serve both as object names and as field names. Changing a string here changes what is
// looked up.
const ActivityRow kActivityRows[] = {
    {"PlusPracticeScene", "OpenPlusPractice", "ClosePlusPractice", "PlusMenu", "PlusMenuButtons", &A6at1},
    {"PlusQuizScene", "OpenPlusQuiz", "ClosePlusQuiz", "PlusMenu", "PlusMenuButtons", &A6at1},
    {"PlusTestScene", "OpenPlusTest", "ClosePlusTest", "PlusMenu", "PlusMenuButtons", &A6at1},
    {"PlusPlayScene", "OpenPlusPlay", "ClosePlusPlay", "PlusMenu", "PlusMenuButtons", &A6at1},
    {"PlusMatchScene", "OpenPlusMatch", "ClosePlusMatch", "PlusMenu", "PlusMenuButtons", &A6at1},
    {"MinusPracticeScene", "OpenMinusPractice", "CloseMinusPractice", "MinusMenu", "MinusMenuButtons", &A6at1},
    {"MinusQuizScene", "OpenMinusQuiz", "CloseMinusQuiz", "MinusMenu", "MinusMenuButtons", &A6at1},
    {"MinusTestScene", "OpenMinusTest", "CloseMinusTest", "MinusMenu", "MinusMenuButtons", &A6at1},
    {"MinusPlayScene", "OpenMinusPlay", "CloseMinusPlay", "MinusMenu", "MinusMenuButtons", &A6at1},
    {"MinusMatchScene", "OpenMinusMatch", "CloseMinusMatch", "MinusMenu", "MinusMenuButtons", &A6at1},
    {"MultiplyLearnScene", "OpenMultiplyLearn", "CloseMultiplylearn", "MultiplyMenu", "MultiplyMenuButtons", &A7mixed},
    {"MultiplyExamScene", "OpenMultiplyExam", "CloseMultiplyExam", "MultiplyMenu", "MultiplyMenuButtons", &A7mixed},
    {"MultiplyPracticeScene", "OpenMultiplyPractice", "CloseMultiplyPractice", "MultiplyMenu", "MultiplyMenuButtons",
     &A7mixed},
    {"MultiplyQuizScene", "OpenMultiplyQuiz", "CloseMultiplyQuiz", "MultiplyMenu", "MultiplyMenuButtons", &A7mixed},
    {"MultiplyTestScene", "OpenMultiplyTest", "CloseMultiplyTest", "MultiplyMenu", "MultiplyMenuButtons", &A7mixed},
    {"MultiplyPlayScene", "OpenMultiplyPlay", "CloseMultiplyPlay", "MultiplyMenu", "MultiplyMenuButtons", &A7mixed},
    {"MultiplyMatchScene", "OpenmultiplyMatch", "CloseMultiplyMatch", "MultiplyMenu", "MultiplyMenuButtons", &A7mixed},
    {"DividedLearnScene", "OpenDividedLearn", "CloseDividedlearn", "DividedMenu", "DividedMenuButtons", &A7mixed},
    {"DividedExamScene", "OpenDividedExam", "CloseDividedExam", "DividedMenu", "DividedMenuButtons", &A7mixed},
    {"DividePracticeScene", "OpenDividePractice", "CloseDividePractice", "DividedMenu", "DividedMenuButtons", &A7mixed},
    {"DivideQuizScene", "OpenDivideQuiz", "CloseDivideQuiz", "DividedMenu", "DividedMenuButtons", &A7mixed},
    {"DivideTestScene", "OpenDivideTest", "CloseDivideTest", "DividedMenu", "DividedMenuButtons", &A7mixed},
    {"DividePlayScene", "OpenDividePlay", "CloseDividePlay", "DividedMenu", "DividedMenuButtons", &A7mixed},
    {"DividedMatchScene", "OpenDividedMatch", "CloseDividedMatch", "DividedMenu", "DividedMenuButtons", &A7mixed},
    {"AlgebraicPracticeScene", "OpeAlgebraicPractice", "CloseAlgebraicPractice", "AlgebraicMenu",
     "AlgebraicMenuButtons", &A6at1},
    {"AlgebraicQuizScene", "OpenAlgebraicQuiz", "CloseAlgebraicQuiz", "AlgebraicMenu", "AlgebraicMenuButtons", &A6at1},
    {"AlgebraicTestScene", "OpenAlgebraicTest", "CloseAlgebraicTest", "AlgebraicMenu", "AlgebraicMenuButtons", &A6at1},
    {"AlgebraicPlayScene", "OpenAlgebraicPlay", "CloseAlgebraicPlay", "AlgebraicMenu", "AlgebraicMenuButtons", &A6at1},
    {"AlgebraicMatchScene", "OpenAlgebraicMatch", "CloseAlgebraicMatch", "AlgebraicMenu", "AlgebraicMenuButtons",
     &A6at1},
};

// Ease-out quadratic at half the duration: three quarters of the way.
constexpr float kHalfway = 0.75f;

// A value read at a moment after the operation under test.
struct Probe {
  // Absolute game time, not an offset: the helpers add t0 when they queue the probe.
  double at;
  std::string what;
  // Called only when the clock has reached the probe's time, so it must look the value up afresh
  // rather than capture it at queueing.
  std::function<float()> read;
  float expected;
};

class AnimationsTest : public MathTest {
 protected:
  // Every panel and list of the component, panels where a scene starts them.
  void buildScene(std::function<void(engine::Runtime&, Json&)> adjust = {}) {
    // The builder goes into the scene catalogue as a stored function, so adjust is captured by
    // value and does not depend on the parameter's lifetime.
    load(
        [this, adjust](engine::Runtime& rt) {
          auto& canvas = rt.createObject("Canvas");
          canvas.addComponent<engine::Canvas>();
          canvas.addComponent<engine::RectTransform>();
          Json fields = Json::object();
          element("MainMenu", canvas, {500, 0});
          fields["MainMenu"] = "Canvas/MainMenu";
          for (const char* m : kMenus) {
            element(m, canvas, {2232, 0});
            fields[m] = std::string("Canvas/") + m;
          }
          for (const auto& row : kActivityRows) {
            element(row.panel, canvas, {0, 1150});
            fields[row.panel] = std::string("Canvas/") + row.panel;
          }
          for (auto [list, n] : kLists) {
            Json refs = Json::array();
            for (int i = 0; i < n; ++i) {
              std::string name = std::string(list) + std::to_string(i);
              // Buttons start with a horizontal scale of 0, that is folded, which is why unfolds
              // are expected to begin at 0.
              element(name, canvas, {}, 0);
              refs.push_back("Canvas/" + name);
            }
            fields[list] = refs;
          }
          rt.createObject("Home", &canvas);
          fields["HomeButton"] = "Canvas/Home";
          // Runs when all objects and references exist but before the component receives its
          // fields, so a test can change an object as well as null, erase or extend a field.
          if (adjust) adjust(rt, fields);
          auto& math = rt.createObject("Math");
          addByName(math, "Animations", fields);
        },
        "Math" + std::to_string(++scenes));
    t0 = startedAt = now();
  }

  // Looked up on every call, so after another buildScene it returns the new scene's component.
  // Don't hold the reference across a rebuild.
  engine::Component& animations() { return *h->find("Math")->componentByClass("Animations"); }
  // Resets t0 to the moment of the operation without advancing time, so delays queued afterwards
  // count from the call. A test that needs the earlier moment has to save t0 first.
  void call(const std::string& op) {
    animations().callOperation(op, {});
    t0 = now();
  }

  engine::RectTransform& rect(const std::string& name) {
    return *h->find("Canvas/" + name)->getComponent<engine::RectTransform>();
  }
  Vec2 pos(const std::string& name) { return rect(name).anchoredPosition(); }
  // Width here means the horizontal local scale, which the folds animate, not the size of the
  // rectangle.
  float width(const std::string& list, int i) {
    return h->find("Canvas/" + list + std::to_string(i))->transform().localScale().x;
  }
  bool homeShown() { return h->find("Canvas/Home")->activeSelf(); }

  // Probes of one tween from `from` to `to`: still at `from` just before its
  // delay ends, three quarters of the way at half its duration, at `to` after it.
  void expectTween(std::string what, std::function<float()> read, float from, float to, double delay, double duration) {
    const double before = std::max(0.0, delay - 0.01);
    // Without a delay there is no waiting phase to check, so only the halfway and end probes are
    // queued.
    if (delay > 0) probes.push_back({t0 + before, what + " before its delay ends", read, from});
    probes.push_back({t0 + delay + duration / 2, what + " halfway", read, from + (to - from) * kHalfway});
    probes.push_back({t0 + delay + duration + 0.01, what + " at its end", read, to});
  }
  // The axes are probed separately, so a slide along x also proves that y keeps its value
  // throughout.
  void expectSlide(const std::string& panel, Vec2 from, Vec2 to, double delay, double duration) {
    expectTween(
        panel + ".x", [this, panel] { return pos(panel).x; }, from.x, to.x, delay, duration);
    expectTween(
        panel + ".y", [this, panel] { return pos(panel).y; }, from.y, to.y, delay, duration);
  }
  void expectUnfold(const std::string& list, const Seq& seq, float from) {
    for (std::size_t i = 0; i < seq.widths.size(); ++i)
      expectTween(
          list + "[" + std::to_string(i) + "] unfold", [this, list, i] { return width(list, int(i)); }, from,
          seq.widths[i], seq.delays[i], 1);
  }
  void expectFold(const std::string& list, int n, float from) { expectFold(list, std::vector<float>(n, from)); }
  // Takes one starting width per button, as rows such as A7mixed rest at different widths. All
  // folds start together, without delay, and take 1 s to reach 0.
  void expectFold(const std::string& list, const std::vector<float>& from) {
    for (int i = 0; i < int(from.size()); ++i)
      expectTween(
          list + "[" + std::to_string(i) + "] fold", [this, list, i] { return width(list, i); }, from[i], 0, 0, 1);
  }
  void expectStill(const std::string& panel) {
    // The reference position is taken now, at queueing, so this has to be called before time
    // advances. The three moments fall during the slides and well after them.
    Vec2 at = pos(panel);
    for (double t : {0.1, 0.3, 2.0}) {
      probes.push_back({t0 + t, panel + ".x still", [this, panel] { return pos(panel).x; }, at.x});
      probes.push_back({t0 + t, panel + ".y still", [this, panel] { return pos(panel).y; }, at.y});
    }
  }

  // Advances through the probes in time order, checking each.
  void runProbes(const std::string& context) {
    // The helpers queue tween by tween, so times are out of order, while the clock can only move
    // forward. The stable sort keeps probes of the same moment in queueing order.
    std::stable_sort(probes.begin(), probes.end(), [](const Probe& a, const Probe& b) { return a.at < b.at; });
    for (auto& p : probes) {
      advanceTo(p.at);
      EXPECT_NEAR(p.read(), p.expected, 2e-3f) << context << ": " << p.what << " at +" << (p.at - t0) << " s";
    }
    // Empties the queue so that the next operation in the same test does not check these again at
    // times already past.
    probes.clear();
  }
  // Longer than the slowest sequence: the seventh button of A7mixed is done 2.8 s after its
  // operation.
  void settle() { advance(3); }

  std::vector<Probe> probes;
  double t0 = 0;
  double startedAt = 0;
  int scenes = 0;
};

TEST_F(AnimationsTest, StartSlidesTheMainMenuInAndUnfoldsItsButtonsToSevenTenths) {
  buildScene();

  expectSlide("MainMenu", {500, 0}, {0, 0}, 0, 0.25);
  expectUnfold("MainMuneButtons", A6at07, 0);
  runProbes("start");
}

// What opening and closing one topic menu does: the unfold of its own buttons, the later unfold of
// the main buttons, when the main menu slides back and whether Home hides meanwhile.
struct TopicRow {
  const char* open;
  const char* close;
  const char* menu;
  const char* buttons;
  const Seq* onOpen;
  const Seq* mainOnClose;
  // Seconds between the close and the main menu's slide back. With 0.25 it starts shortly before
  // the topic menu's 0.3 s slide out ends; with 0, as for PlusMenu, both move at once.
  double mainBackDelay;
  bool hidesHome;
};
const TopicRow kTopicRows[] = {
    {"OpenPlusMenu", "ClosePlusMenu", "PlusMenu", "PlusMenuButtons", &A6at07, &B6at07, 0, true},
    {"OpenMinusMenu", "CloseMinusMenu", "MinusMenu", "MinusMenuButtons", &A6at07, &B6at07, 0.25, true},
    {"OpenMultiplyMenu", "CloseMultiplyMenu", "MultiplyMenu", "MultiplyMenuButtons", &A7mixed, &B6at07, 0.25, true},
    {"OpenDividedMenu", "CloseDividedMenu", "DividedMenu", "DividedMenuButtons", &A7mixed, &B6at07, 0.25, true},
    {"OpenAlgebraicMenu", "CloseAlgebraicMenu", "AlgebraicMenu", "AlgebraicMenuButtons", &A6at1, &B6at07, 0.25, true},
    {"OpenKarakokMenu", "CloseKarakokMenu", "KarakokMenu", "KarakokMenuButtons", &A6at1, &A6at1, 0.25, false},
    {"OpenGameMEnu", "CloseGameMEnu", "GameMenu", "GameMenuButtons", &A6at1, &A6at1, 0.25, false},
};

TEST_F(AnimationsTest, EveryTopicOpensAndClosesAsItsRowSays) {
  for (const auto& row : kTopicRows) {
    // A fresh scene per row, because some topics leave the main buttons at width 1 and would
    // change the starting widths of the next row.
    buildScene();
    settle();
    const bool homeBefore = homeShown();
    const float mainWidth = width("MainMuneButtons", 0);

    call(row.open);

    // Checked before any frame runs: Home has to change within the operation itself, not at the
    // end of a slide.
    EXPECT_EQ(homeShown(), row.hidesHome ? false : homeBefore) << row.open;
    expectSlide("MainMenu", {0, 0}, {-2150, 0}, 0, 0.25);
    expectFold("MainMuneButtons", 6, mainWidth);
    expectSlide(row.menu, {2232, 0}, {0, 0}, 0.25, 0.3);
    expectUnfold(row.buttons, *row.onOpen, 0);
    runProbes(row.open);
    settle();

    call(row.close);

    EXPECT_EQ(homeShown(), homeBefore) << row.close;
    expectSlide("MainMenu", {-2150, 0}, {0, 0}, row.mainBackDelay, 0.25);
    expectSlide(row.menu, {0, 0}, {2232, 0}, 0, 0.3);
    expectUnfold("MainMuneButtons", *row.mainOnClose, 0);
    // The settle above let the opening finish, so the buttons fold from exactly the widths their
    // opening sequence ends at.
    expectFold(row.buttons, row.onOpen->widths);
    runProbes(row.close);
  }
}

TEST_F(AnimationsTest, EveryActivityPanelOpensAndClosesOverItsMenu) {
  for (const auto& row : kActivityRows) {
    buildScene();
    std::string topic = std::string(row.menu);
    call("Open" + topic);
    settle();
    const int n = int(row.onClose->widths.size());
    std::vector<float> opened;
    // Read from the scene because the opening widths can differ from onClose: addition buttons
    // stand at 0.7 here but return at 1 after the activity.
    for (int i = 0; i < n; ++i) opened.push_back(width(row.buttons, i));
    const bool home = homeShown();

    call(row.open);

    expectSlide(row.panel, {0, 1150}, {0, 0}, 0, 0.25);
    expectSlide(row.menu, {0, 0}, {2232, 0}, 0, 0.3);
    expectFold(row.buttons, opened);
    // An activity only swaps its panel with the topic menu; the main menu has to stay wherever it
    // rests.
    expectStill("MainMenu");
    runProbes(row.open);
    settle();

    call(row.close);

    expectSlide(row.panel, {0, 0}, {0, 1150}, 0, 0.25);
    expectSlide(row.menu, {2232, 0}, {0, 0}, 0.25, 0.3);
    expectUnfold(row.buttons, *row.onClose, 0);
    expectStill("MainMenu");
    runProbes(row.close);
    EXPECT_EQ(homeShown(), home) << row.close;
  }
}

// The same buttons have two resting widths, depending on which operation unfolded them last: 1
// after ClosePlusQuiz (A6at1), 0.7 after OpenPlusMenu (A6at07).
TEST_F(AnimationsTest, AdditionButtonsComeBackWideAfterAnActivityAndNarrowAfterTheMenuReopens) {
  buildScene();
  call("OpenPlusMenu");
  settle();
  call("OpenPlusQuiz");
  settle();

  call("ClosePlusQuiz");
  settle();

  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(width("PlusMenuButtons", i), 1) << i;

  call("ClosePlusMenu");
  settle();
  call("OpenPlusMenu");
  settle();

  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(width("PlusMenuButtons", i), 0.7f) << i;
}

TEST_F(AnimationsTest, MainButtonsStayWideAfterSquareRootsOrGamesUntilAnotherTopicCloses) {
  for (auto [open, close] : {std::pair{"OpenKarakokMenu", "CloseKarakokMenu"}, {"OpenGameMEnu", "CloseGameMEnu"}}) {
    buildScene();
    settle();
    call(open);
    settle();

    call(close);
    settle();

    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(width("MainMuneButtons", i), 1) << close << " " << i;

    // Closing the minus menu unfolds the main buttons with B6at07, which brings them from 1 back
    // to 0.7.
    call("OpenMinusMenu");
    settle();
    call("CloseMinusMenu");
    settle();

    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(width("MainMuneButtons", i), 0.7f) << "after minus " << i;
  }
}

TEST_F(AnimationsTest, TheSeventhMultiplicationButtonUnfoldsLastToSevenTenths) {
  buildScene();
  settle();

  call("OpenMultiplyMenu");

  // Just before the seventh button's 1.8 s delay ends; the sixth started at 1.5 s, so all the
  // others already have some width.
  advanceTo(t0 + 1.79);
  EXPECT_FLOAT_EQ(width("MultiplyMenuButtons", 6), 0);
  for (int i = 0; i < 6; ++i) EXPECT_GT(width("MultiplyMenuButtons", i), 0) << i;
  // The sixth button ends at exactly 1.5 + 1 s. The seventh is 0.7 of the way through its time, at
  // about 0.7 * (1 - 0.3 * 0.3) = 0.637.
  advanceTo(t0 + 2.5);
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(width("MultiplyMenuButtons", i), A7mixed.widths[i]) << i;
  EXPECT_LT(width("MultiplyMenuButtons", 6), 0.7f);
  advanceTo(t0 + 2.81);
  EXPECT_FLOAT_EQ(width("MultiplyMenuButtons", 6), 0.7f);
}

// Closing half a second after opening: tweens on one button run side by side
// and the one started later writes last. Each main button's unfold starts
// from the width the opening's fold has left when the unfold's delay ends;
// the topic's buttons fold over their own unfold.
TEST_F(AnimationsTest, ATopicClosedWithinASecondOfOpeningRunsBothSetsOfTweensSideBySide) {
  buildScene();
  settle();
  call("OpenMinusMenu");
  // Saved because the close below resets t0, while the times that follow count from the opening.
  const double opened = t0;
  advanceTo(opened + 0.5);

  call("CloseMinusMenu");

  auto ease = [](float p) { return engine::applyEase(engine::Ease::OutQuad, p); };
  advanceTo(opened + 0.7);
  EXPECT_NEAR(width("MainMuneButtons", 0), 0.7f * (1 - ease(0.7f)), 2e-3f) << "only the fold runs";
  // The unfold is called at 0.5 s with a 0.25 s delay, so it begins at 0.75 s, when the fold has
  // left 0.7 * 0.25 * 0.25 = 0.04375.
  const float startOfUnfold = 0.7f * (1 - ease(0.75f));
  advanceTo(opened + 0.9);
  EXPECT_NEAR(width("MainMuneButtons", 0), startOfUnfold + (0.7f - startOfUnfold) * ease(0.15f), 2e-3f)
      << "the unfold, started later, writes last";
  advanceTo(opened + 1.25);
  EXPECT_NEAR(width("MainMuneButtons", 0), startOfUnfold + (0.7f - startOfUnfold) * kHalfway, 2e-3f);
  advanceTo(opened + 0.6);
  advance(3);
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(width("MainMuneButtons", i), 0.7f) << i;
  // Button 0 unfolds from 0.5 to 1.5 s, the same span as the closing fold, and the fold was
  // started later, so it writes last. Button 1 unfolds until 1.7 s, past the fold's end, and stays
  // at 0.7.
  EXPECT_FLOAT_EQ(width("MinusMenuButtons", 0), 0) << "the fold of the first button ends last";
  for (int i = 1; i < 6; ++i) EXPECT_FLOAT_EQ(width("MinusMenuButtons", i), 0.7f) << "unfolds after the fold " << i;
  EXPECT_FLOAT_EQ(pos("MinusMenu").x, 2232);
  EXPECT_FLOAT_EQ(pos("MainMenu").x, 0);
  EXPECT_TRUE(homeShown());
}

TEST_F(AnimationsTest, ActivityPanelsOpenAndCloseWithoutTheirMenuOpen) {
  buildScene();
  settle();

  call("OpenDivideQuiz");
  settle();

  EXPECT_EQ(str(pos("DivideQuizScene")), str({0, 0}));
  EXPECT_EQ(str(pos("DividedMenu")), str({2232, 0}));
  EXPECT_EQ(str(pos("MainMenu")), str({0, 0}));

  // Closing brings the menu in and unfolds its buttons whatever was shown before, so the menu ends
  // up at the origin together with the main menu.
  call("CloseDivideQuiz");
  settle();

  EXPECT_EQ(str(pos("DivideQuizScene")), str({0, 1150}));
  EXPECT_EQ(str(pos("DividedMenu")), str({0, 0})) << "the menu comes in although it was never open";
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(width("DividedMenuButtons", i), A7mixed.widths[i]) << i;
  EXPECT_TRUE(h.logs().empty());
}

TEST_F(AnimationsTest, MissingPanelsAndButtonsAreSkipped) {
  buildScene([](engine::Runtime&, Json& f) {
    f["PlusMenu"] = nullptr;
    // The null sits between two real buttons, so this shows that a gap doesn't stop the rest of
    // the list. The objects remain in the scene and keep their initial width of 0.
    f["PlusMenuButtons"] = Json::array({"Canvas/PlusMenuButtons0", nullptr, "Canvas/PlusMenuButtons2"});
    f.erase("HomeButton");
  });
  settle();

  call("OpenPlusMenu");
  settle();
  call("OpenPlusPlay");
  settle();
  call("ClosePlusPlay");
  settle();

  EXPECT_FLOAT_EQ(width("PlusMenuButtons", 0), 1);
  EXPECT_FLOAT_EQ(width("PlusMenuButtons", 1), 0);
  EXPECT_FLOAT_EQ(width("PlusMenuButtons", 2), 1);
  EXPECT_FLOAT_EQ(width("PlusMenuButtons", 3), 0) << "not in the list";
  EXPECT_EQ(str(pos("PlusPlayScene")), str({0, 1150}));
  EXPECT_TRUE(h.logs().empty());
}

TEST_F(AnimationsTest, CheckRequiresTheListLengthsTheSequencesExpect) {
  buildScene();
  const engine::ClassInfo* info = engine::Registry::global().find("Animations");
  ASSERT_TRUE(info->check);
  EXPECT_EQ(info->check(animations()), "");

  // The extra entry borrows an existing button, so the list is too long without holding an
  // unresolved path. Erasing index 6 removes the seventh multiplication button.
  buildScene([](engine::Runtime&, Json& f) {
    f["MainMuneButtons"].push_back("Canvas/PlusMenuButtons5");
    f["MultiplyMenuButtons"].erase(6);
  });

  std::string problems = info->check(animations());

  EXPECT_NE(problems.find("'MainMuneButtons' has 7 buttons; its unfold sequence expects 6"), std::string::npos)
      << problems;
  EXPECT_NE(problems.find("'MultiplyMenuButtons' has 6 buttons; its unfold sequence expects 7"), std::string::npos)
      << problems;
  // The message names the lists at fault, not their buttons, so the borrowed button must not make
  // the correct PlusMenuButtons list appear in it.
  EXPECT_EQ(problems.find("PlusMenuButtons"), std::string::npos) << problems;
}

// A list longer than its sequence keeps its extra button where it stands
// instead of folding it away for good.
TEST_F(AnimationsTest, AButtonBeyondTheSequenceIsNeverFoldedAway) {
  buildScene([](engine::Runtime& rt, Json& f) {
    // List buttons are built at width 0; it needs a visible width first, or the final check could
    // not tell whether it was left alone.
    rt.find("Canvas/PlusMenuButtons5")->transform().setLocalScale({1, 1, 1});
    f["MainMuneButtons"].push_back("Canvas/PlusMenuButtons5");
  });
  settle();

  call("OpenMinusMenu");
  settle();
  call("CloseMinusMenu");
  settle();

  EXPECT_FLOAT_EQ(width("PlusMenuButtons", 5), 1);
}

}  // namespace
}  // namespace math::test
