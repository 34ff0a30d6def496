/*
 * Plays the Play Zone scene file through screen taps and drags, and checks the result in the clips
 * played, log lines, sprite names and saved levels. Each fixture builds on the one before: the
 * base loads the scene and finds screen positions from object paths, the next adds the letter and
 * number boards with their levels, and the last adds the shape board. Levels are read from and
 * written to the saved preferences, so a test can climb by playing or set a level directly and
 * then open the board. Since questions are recognised by their clip names, the list of plays is
 * cleared at chosen moments.
 */
#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

#include "app/app_components.h"
#include "app/idle_hand.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "levels/answers.h"
#include "levels/family_levels.h"
#include "levels/level_track.h"
#include "playzone/boards/find_round.h"
#include "playzone/pairs/pair_game.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/scene_catalogue.h"
#include "harness/product_assets.h"
#include "playzone/colours/color_match.h"
#include "playzone/hub/menu_tween_manager.h"
#include "playzone_fixture.h"

namespace playzone::test {
namespace {

using harness::productAssets;

// The Play Zone scene file as the program loads it, with stand-ins for the
// generated pictures and sounds under the names of the asset manifests (so a
// name missing from a manifest refuses the scene).
class PlayZoneSceneTest : public ::testing::Test {
 protected:
  PlayZoneSceneTest() : h(productAssets()), svc(h) {
    registerOnce();
    app::registerAppComponents(engine::Registry::global());
    resetStatics();
    harness::addManifestStandIns(h.runtime());
    // The hub's own file needs the desktop program's components; a stand-in receives the way back.
    h->scenes().add("MenuScene", [](engine::Runtime&) {});
    h.loadScene("PlayZoneScene");
  }
  // Static members such as MenuTweenManager::isStartedAlphabet outlive the harness, so they are
  // also reset on the way out for whichever test follows.
  ~PlayZoneSceneTest() override { resetStatics(); }

  engine::Vec2 centreOf(const std::string& path) {
    engine::SceneObject* o = h->find(path);
    // A mistyped path is reported by name instead of ending in a null dereference on the next
    // line.
    if (!o) throw std::runtime_error("no object " + path);
    engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void tap(const std::string& path) {
    h.tapScreen(centreOf(path));
    // Gives a menu or panel time to finish moving. The next tap reads its target's position at
    // that moment and would otherwise aim at something still sliding.
    h.step(1.2);
  }
  // A finger swipes the letter-sounds cards one to the left and lets the view settle.
  void swipeLetterSounds() {
    engine::Vec2 view = centreOf("Canvas/LetterSounds/View");
    // The finger travels 450 units to the left in 12 steps, starting right of the view's centre
    // and ending left of it.
    h.dragScreen(view + engine::Vec2{200, 0}, view - engine::Vec2{250, 0}, 12);
    h.frame();
    h.step(2);
  }

  harness::Harness h;
  platform::test::HarnessServices svc;
};

TEST_F(PlayZoneSceneTest, LoadsWithEveryActivityAndRunsWithoutAFault) {
  h.step(5);

  std::vector<std::string> unexpected;
  for (auto& line : h.logs())
    if (line.rfind("Main transform(", 0) != 0) unexpected.push_back(line);
  EXPECT_EQ(h->activeSceneName(), "PlayZoneScene");
  std::string lines;
  for (auto& line : unexpected) lines += "\n  " + line;
  EXPECT_TRUE(unexpected.empty()) << "unexpected log lines:" << lines;
  std::set<std::string> classes;
  for (auto* o : h->allObjects())
    for (auto& c : o->components()) classes.insert(c->className());
  for (const char* cls : {"MenuTweenManager", "EventsManager", "SoundManagerPlayZone", "PhoneticsScrollview",
                          "ColorsCardsScrollview", "ShapeWords", "AnimalWords", "ScalemanagerABC", "ScaleManagerNumbers",
                          "ScaleManagerShape", "countingManager", "ColorLearn", "ColorMatch", "PairColors", "PairShapes",
                          "MenuAnimations", "RandomAnimation", "MenuManagerPlayZone", "ReviewManagers"})
    EXPECT_TRUE(classes.count(cls)) << cls;
  EXPECT_EQ(h->mainCamera()->orthographicSize, 5.f);
}

TEST_F(PlayZoneSceneTest, LetterSoundsOpenFromTheMenusAndASwipeSpeaksTheCardInView) {
  h.step(0.5);
  tap("Canvas/MainMenu/OpenAlphabet");
  tap("Canvas/AlphabetMenu/Tile2");
  h->audio().clearPlays();

  swipeLetterSounds();

  EXPECT_EQ(MenuTweenManager::isStartedAlphabet, 2);
  ASSERT_EQ(h->audio().plays().size(), 1u);
  // Cards count from 0, so one swipe from the first card brings card 1, the letter B, into view.
  // The size check above also rules out a second voice on the way.
  EXPECT_EQ(h->audio().plays()[0].clip, "sound_B");
  EXPECT_EQ(PhoneticsScrollview::position, 1);
}

TEST_F(PlayZoneSceneTest, LetterBoardSpeaksATappedLetter) {
  h.step(0.5);
  tap("Canvas/MainMenu/OpenAlphabet");
  tap("Canvas/AlphabetMenu/Tile0");
  h->audio().clearPlays();

  tap("Canvas/LettersBoard/Item2");

  ASSERT_FALSE(h->audio().plays().empty());
  // Items count from 0, so Item2 is C. Only the first play is compared, which leaves room for
  // sounds that follow the letter's name.
  EXPECT_EQ(h->audio().plays()[0].clip, "letter_C");
}

TEST_F(PlayZoneSceneTest, TapOnAnAnimalPicturePlaysItsCall) {
  h.step(0.5);
  tap("Canvas/MainMenu/OpenAnimals");
  tap("Canvas/AnimalsMenu/Tile0");
  h->audio().clearPlays();

  tap("Canvas/Animals/View/Content/Card0");

  EXPECT_TRUE(h.logged("Animal"));
  ASSERT_EQ(h->audio().plays().size(), 1u);
  EXPECT_EQ(h->audio().plays()[0].clip, "call_cat");
}

TEST_F(PlayZoneSceneTest, BlobDraggedOntoTheFirstPictureMatchesIt) {
  h.step(0.5);
  tap("Canvas/MainMenu/OpenColours");
  tap("Canvas/ColoursMenu/Tile2");
  h.step(2);
  engine::Vec2 blob = centreOf("Canvas/ColourDrag/Blob");
  engine::Vec2 picture = centreOf("Canvas/ColourDrag/Track/Picture0");

  // The blob is let go 10 units left of the picture's centre and 30 below it, so the match must
  // not depend on an exact hit.
  h.dragScreen(blob, picture - engine::Vec2{10, 30}, 12);
  h.step(0.5);

  EXPECT_TRUE(h.logged("Hey"));
  EXPECT_EQ(h->find("Canvas/ColourDrag/Blob")->getComponent<ColorMatch>()->step(), 1);
  EXPECT_EQ(h->audio().playsOf("color_red").size(), 1u);
  // The camera shows 10 units of height, twice its size of 5, on a screen with its middle at 360,
  // which makes 72 pixels a unit. Home is 1.7 units below the middle: 360 - 122.4 = 237.6.
  EXPECT_NEAR(centreOf("Canvas/ColourDrag/Blob").y, 360 - 1.7f * 72, 0.5f) << "back home below the pictures";
}

// Where each pair game's bottom-row buttons stand, game by game.
std::vector<std::vector<float>> bottomRows(harness::Harness& h) {
  std::vector<std::vector<float>> rows;
  for (auto* o : h->allObjects())
    for (auto& c : o->components())
      if (auto* game = dynamic_cast<PairGame*>(c.get())) {
        std::vector<float> xs;
        for (auto& b : game->bottomRow()) xs.push_back(b->transform().localPosition().x);
        rows.push_back(xs);
      }
  return rows;
}

TEST_F(PlayZoneSceneTest, AtTheNextPairsLevelEachBottomRowTradesPlaces) {
  // The positions are copied out as numbers, because loading the scene again replaces the buttons
  // they came from.
  const auto drawn = bottomRows(h);
  ASSERT_EQ(drawn.size(), 2u);
  // The level is saved before the reload, so the games already find it when the scene starts.
  levels::LevelTrack(h->prefs(), *levels::ladder(PairGame::kLevelFamily)).fix(2);
  h.loadScene("PlayZoneScene");
  const auto shuffled = bottomRows(h);
  ASSERT_EQ(shuffled.size(), drawn.size());
  for (std::size_t g = 0; g < drawn.size(); ++g) {
    SCOPED_TRACE(g);
    ASSERT_GE(drawn[g].size(), 6u);
    EXPECT_NE(shuffled[g], drawn[g]);
    // Sorted copies are compared, which leaves out the order and shows that no place was lost or
    // used twice.
    auto a = drawn[g], b = shuffled[g];
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << "the same places, in another order";
  }
}

// ---- the letter and number boards' levels, played on the shipped scene ----

class BoardLevelsInTheSceneTest : public PlayZoneSceneTest {
 protected:
  BoardLevelsInTheSceneTest() {
    // A fixed seed makes the boards ask the same questions on each run.
    h->random().seed(26);
    h.step(0.5);
  }
  // A new track is built from the saved preferences on each call, so the answer includes what the
  // board has stored since the last one.
  int level(const char* family) { return levels::LevelTrack(h->prefs(), *levels::ladder(family)).level(); }
  std::string picture(const std::string& path) {
    auto& s = h->find(path)->getComponent<engine::Image>()->sprite;
    return s ? s->name : "";
  }
  // The letter or number the board asked for last, by the voice it played; -1 when none.
  int lastAsked(const std::string& voicePrefix, const std::function<int(const std::string&)>& item) {
    int asked = -1;
    for (auto& p : h->audio().plays())
      if (p.clip.rfind(voicePrefix, 0) == 0) asked = item(p.clip.substr(voicePrefix.size()));
    return asked;
  }
  int askedLetter() {
    // "find_" also begins the number and shape questions, so only a rest of exactly one character
    // counts as a letter: "find_C" gives 2, while "find_shape_star" gives -1.
    return lastAsked("find_", [](const std::string& rest) { return rest.size() == 1 ? rest[0] - 'A' : -1; });
  }
  void openLetters() {
    tap("Canvas/MainMenu/OpenAlphabet");
    tap("Canvas/AlphabetMenu/Tile0");
  }
  void closeLetters() {
    tap("Canvas/LettersBoard/Close");
    tap("Canvas/AlphabetMenu/Close");
  }
  void letter(int k) { tap("Canvas/LettersBoard/Item" + std::to_string(k)); }
  // One find round: `wrongs` other letters before the first find, then every letter asked.
  void findRound(int wrongs) {
    for (int n = 0; n < FindRound::kAsked; ++n) {
      // The question has to be read before the plays are cleared below, and the clearing has to
      // come before the right tap, so that the next question is the only one in the list.
      const int asked = askedLetter();
      ASSERT_GE(asked, 0);
      // The wrong taps start at the following letter and wrap round: after Z, item 25, comes item
      // 0. As long as there are fewer of them than letters, they can't hit the letter asked.
      for (int w = 0; w < (n == 0 ? wrongs : 0); ++w) letter((asked + 1 + w) % levels::kLetters);
      h->audio().clearPlays();
      letter(asked);
      // One second brings the next question. After the last find the board gets three, enough to
      // close the round and begin another, so calls can follow each other directly.
      h.step(n + 1 < FindRound::kAsked ? 1.0 : 3.0);
    }
  }
};

TEST_F(BoardLevelsInTheSceneTest, ASeededChildClimbsTheLetterBoardAndFindRoundsBringItBackDown) {
  const std::string board = "Canvas/LettersBoard/Item";
  // Two visits in which each letter is tapped lift the board from level 1 to level 2.
  for (int visit = 0; visit < 2; ++visit) {
    openLetters();
    for (int k = 0; k < levels::kLetters; ++k) letter(k);
    closeLetters();
  }
  const int afterLooking = level("letters");
  // Counted now, because the plays are cleared a few lines further on.
  const int cheers = static_cast<int>(h->audio().playsOf(levels::kLevelUpClip).size());
  openLetters();
  const std::string smallA = picture(board + "0"), smallZ = picture(board + "25");
  h->audio().clearPlays();
  letter(2);
  const std::string saidAtTwo = h->audio().plays().empty() ? "" : h->audio().plays()[0].clip;
  // This pass and the next visit are the two full visits at level 2 that lead to level 3.
  for (int k = 0; k < levels::kLetters; ++k) letter(k);
  closeLetters();
  openLetters();
  for (int k = 0; k < levels::kLetters; ++k) letter(k);
  closeLetters();
  const int afterSmallLetters = level("letters");

  // Older questions must be gone before the board opens, or the first one read could belong to an
  // earlier round.
  h->audio().clearPlays();
  openLetters();
  const bool guideQuiet = !h->find("Guide")->getComponent<engine::AudioSource>()->isPlaying();
  const int firstAsked = askedLetter();
  const std::string capitalShown = picture(board + "0");
  // Three rounds in a row, each with six or more wrong taps, are needed to drop a level: after two
  // the level is still 3, after the third it is 2.
  findRound(6);
  const bool firstKnown = levels::letterKnown(h->prefs(), firstAsked);
  findRound(7);
  const int afterTwoBad = level("letters");
  findRound(6);
  const int afterThreeBad = level("letters");

  EXPECT_EQ(afterLooking, 2);
  EXPECT_EQ(cheers, 1);
  EXPECT_EQ(smallA, "small_a");
  EXPECT_EQ(smallZ, "small_z");
  EXPECT_EQ(saidAtTwo, "letter_C") << "the small letters keep their names";
  EXPECT_EQ(afterSmallLetters, 3);
  EXPECT_TRUE(guideQuiet) << "the look-and-listen instruction stops for the question";
  EXPECT_GE(firstAsked, 0);
  EXPECT_EQ(capitalShown, "letter_A");
  EXPECT_EQ(afterTwoBad, 3);
  EXPECT_EQ(afterThreeBad, 2);
  EXPECT_EQ(picture(board + "0"), "small_a") << "the next round is the small letters' board";
  EXPECT_FALSE(firstKnown) << "found after wrong taps";
}

TEST_F(BoardLevelsInTheSceneTest, GoodFindRoundsKeepLettersFoundAtTheFirstTry) {
  levels::LevelTrack(h->prefs(), *levels::ladder("letters")).fix(3);
  openLetters();
  h.step(1);
  std::vector<int> asked;

  for (int n = 0; n < FindRound::kAsked; ++n) {
    // The letter is noted before it is tapped, since the tap leads on to the next question.
    asked.push_back(askedLetter());
    letter(asked.back());
    h.step(1);
  }

  int known = 0;
  for (int l = 0; l < levels::kLetters; ++l) known += levels::letterKnown(h->prefs(), l) ? 1 : 0;
  // The count only reaches the number of questions if the letters asked all differ, as a repeated
  // letter would be counted once.
  EXPECT_EQ(known, FindRound::kAsked);
  for (int l : asked) EXPECT_TRUE(levels::letterKnown(h->prefs(), l)) << l;
  EXPECT_GE(h->audio().playsOf("fx_cheer").size(), 5u) << "each find cheers";
}

TEST_F(BoardLevelsInTheSceneTest, WhileTheBoardAsksTheIdleHandPointsAtTheListenButton) {
  auto& hand = *h->find("Canvas/LettersBoard/Hand")->getComponent<app::IdleHand>();
  openLetters();
  // One second more than the idle time, so the hand has come out by the time its step is read.
  h.step(hand.idleSeconds + 1);
  const bool listenShownAtOne = h->find("Canvas/LettersBoard/AskAgain")->activeSelf();
  const int stepAtOne = hand.step();
  closeLetters();
  // The level changes while the board is closed, and the opening that follows shows the listen
  // button and starts asking.
  levels::LevelTrack(h->prefs(), *levels::ladder("letters")).fix(3);
  openLetters();
  h.step(hand.idleSeconds + 1);

  EXPECT_FALSE(listenShownAtOne);
  // At level 1 the listen button is hidden, so the hand passes over step 0, which points at it,
  // and goes to step 1.
  EXPECT_EQ(stepAtOne, 1) << "the first letter, as at level 1";
  EXPECT_TRUE(h->find("Canvas/LettersBoard/AskAgain")->activeSelf());
  EXPECT_TRUE(hand.showing());
  EXPECT_EQ(hand.step(), 0) << "the listen button";
}

TEST_F(BoardLevelsInTheSceneTest, TheNumberBoardShowsElevenToTwentyThenAsksForOneToTen) {
  levels::LevelTrack numbers(h->prefs(), *levels::ladder("numbers"));
  numbers.fix(2);
  tap("Canvas/MainMenu/OpenNumbers");
  tap("Canvas/NumbersMenu/Tile0");
  const std::string eleven = picture("Canvas/NumbersBoard/Item0"), twenty = picture("Canvas/NumbersBoard/Item9");
  h->audio().clearPlays();
  // At level 2 the items start at eleven, so Item3 is 11 + 3 = 14.
  tap("Canvas/NumbersBoard/Item3");
  const auto saidAtFourteen = h->audio().playsOf("number_14").size();
  tap("Canvas/NumbersBoard/Close");
  numbers.fix(3);
  h->audio().clearPlays();
  tap("Canvas/NumbersMenu/Tile0");
  const int asked = lastAsked("find_number_", [](const std::string& rest) { return std::stoi(rest); });
  const std::string one = picture("Canvas/NumbersBoard/Item0");
  ASSERT_GE(asked, 1);
  // Numbers count from 1 and items from 0: if the board asks for 7, the tap goes to Item6.
  tap("Canvas/NumbersBoard/Item" + std::to_string(asked - 1));

  EXPECT_EQ(eleven, "number_11");
  EXPECT_EQ(twenty, "number_20");
  EXPECT_EQ(saidAtFourteen, 1u);
  EXPECT_EQ(one, "number_1");
  EXPECT_LE(asked, 10);
  EXPECT_TRUE(levels::numberKnown(h->prefs(), asked));
}

// The shape board's ten shapes, in the order of its cards.
const std::vector<std::string> kBoardShapes{"circle", "square", "triangle", "rectangle", "star",
                                            "heart",  "oval",   "diamond",  "pentagon",  "hexagon"};

class ShapeBoardInTheSceneTest : public BoardLevelsInTheSceneTest {
 protected:
  static constexpr const char* kBoard = "Canvas/ShapesBoard/";
  void open() {
    tap("Canvas/MainMenu/OpenShapes");
    tap("Canvas/ShapesMenu/Tile0");
  }
  void close() {
    tap(std::string(kBoard) + "Close");
    tap("Canvas/ShapesMenu/Close");
  }
  void shape(int k) { tap(std::string(kBoard) + "Item" + std::to_string(k)); }
  void visitTappingEvery() {
    open();
    for (int k = 0; k < 10; ++k) shape(k);
    close();
  }
  std::vector<std::string> cards() {
    std::vector<std::string> out;
    for (int k = 0; k < 10; ++k) out.push_back(picture(std::string(kBoard) + "Item" + std::to_string(k)));
    return out;
  }
  // An empty suffix gives the drawn cards, such as "shapecard_star", and "_outline" those of level
  // 2, such as "shapecard_star_outline".
  std::vector<std::string> cardsNamed(const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& s : kBoardShapes) out.push_back("shapecard_" + s + suffix);
    return out;
  }
  // The card of the shape the board asked for last, by the voice it played; -1 when none.
  int askedShape() {
    return lastAsked("find_shape_", [](const std::string& rest) {
      auto at = std::find(kBoardShapes.begin(), kBoardShapes.end(), rest);
      // A name that isn't in the list gives -1, the same as no question at all, and the find
      // round's check then stops it.
      return at == kBoardShapes.end() ? -1 : static_cast<int>(at - kBoardShapes.begin());
    });
  }
  std::string lastSaid() { return h->audio().plays().empty() ? "" : h->audio().plays().back().clip; }
  // One find round: `wrongs` other shapes before the first find, then every shape asked.
  void findRound(int wrongs) {
    for (int n = 0; n < FindRound::kAsked; ++n) {
      const int asked = askedShape();
      ASSERT_GE(asked, 0);
      for (int w = 0; w < (n == 0 ? wrongs : 0); ++w) shape((asked + 1 + w) % 10);
      h->audio().clearPlays();
      shape(asked);
      h.step(n + 1 < FindRound::kAsked ? 1.0 : 3.0);
    }
  }
};

TEST_F(ShapeBoardInTheSceneTest, ASeededChildClimbsToOutlinesAndFindRoundsAndBadRoundsBringItBackDown) {
  open();
  // This first visit only looks at the cards and taps none. The climb to level 2 comes from the
  // two full visits after it.
  const auto drawn = cards();
  close();
  visitTappingEvery();
  visitTappingEvery();
  const int afterLooking = level("shapeboard");
  const int cheers = static_cast<int>(h->audio().playsOf(levels::kLevelUpClip).size());
  open();
  const auto outlines = cards();
  h->audio().clearPlays();
  shape(2);
  const std::string saidAtTriangle = lastSaid();
  // A full round on the outlines, which with the visit below makes the two that lead to level 3.
  for (int k = 0; k < 10; ++k) shape(k);
  close();
  visitTappingEvery();
  const int afterOutlines = level("shapeboard");

  h->audio().clearPlays();
  open();
  const bool guideQuiet = !h->find("Guide")->getComponent<engine::AudioSource>()->isPlaying();
  const bool listenShown = h->find(std::string(kBoard) + "AskAgain")->activeSelf();
  const int firstAsked = askedShape();
  const auto findCards = cards();
  findRound(0);
  // A single wrong tap does not count towards a drop. The three rounds with six or seven wrong
  // taps that follow do, and the third of them brings the level down.
  findRound(1);
  const int afterGoodRounds = level("shapeboard");
  findRound(6);
  findRound(7);
  const int afterTwoBad = level("shapeboard");
  findRound(6);
  const int afterThreeBad = level("shapeboard");

  EXPECT_EQ(drawn, cardsNamed("")) << "level 1 is the board as drawn";
  EXPECT_EQ(afterLooking, 2);
  EXPECT_EQ(cheers, 1);
  EXPECT_EQ(outlines, cardsNamed("_outline"));
  EXPECT_EQ(saidAtTriangle, "shape_triangle") << "an outline keeps its shape's name";
  EXPECT_EQ(afterOutlines, 3);
  EXPECT_TRUE(guideQuiet) << "the look-and-listen instruction stops for the question";
  EXPECT_TRUE(listenShown);
  EXPECT_GE(firstAsked, 0);
  EXPECT_EQ(findCards, cardsNamed("")) << "the finds are on the drawn cards";
  EXPECT_EQ(afterGoodRounds, 3) << "level 3 is the top";
  EXPECT_EQ(afterTwoBad, 3);
  EXPECT_EQ(afterThreeBad, 2);
  // Read without reopening the board: the drop to level 2 has already changed the cards and hidden
  // the listen button.
  EXPECT_EQ(cards(), cardsNamed("_outline")) << "the next round is the outlines' board";
  EXPECT_FALSE(h->find(std::string(kBoard) + "AskAgain")->activeSelf());
}

TEST_F(ShapeBoardInTheSceneTest, AFindRoundAsksForFiveShapesCheersEachAndFillsNoGrid) {
  levels::LevelTrack(h->prefs(), *levels::ladder("shapeboard")).fix(3);
  h->audio().clearPlays();
  open();
  std::vector<int> asked;
  std::vector<std::string> questions;

  for (int n = 0; n < FindRound::kAsked; ++n) {
    asked.push_back(askedShape());
    // Relies on the question being the latest sound, so it is read before the tap, whose own
    // sounds would come after it.
    questions.push_back(lastSaid());
    shape(asked.back());
    h.step(1);
  }

  std::set<int> different(asked.begin(), asked.end());
  EXPECT_EQ(different.size(), static_cast<std::size_t>(FindRound::kAsked));
  EXPECT_EQ(different.count(-1), 0u);
  // The loop stops at a missing question, because the checks above let the test go on and -1 must
  // not be used as an index.
  for (std::size_t n = 0; n < asked.size() && asked[n] >= 0; ++n)
    EXPECT_EQ(questions[n], "find_shape_" + kBoardShapes[static_cast<std::size_t>(asked[n])]);
  EXPECT_GE(h->audio().playsOf("fx_cheer").size(), 5u) << "each find cheers";
  // Adds up both grids, the letters from 0 and the numbers up to and including the highest, so a
  // shape stored under either kind would show.
  int filled = 0;
  for (int l = 0; l < levels::kLetters; ++l) filled += levels::letterKnown(h->prefs(), l) ? 1 : 0;
  for (int m = 0; m <= levels::kHighestNumber; ++m) filled += levels::numberKnown(h->prefs(), m) ? 1 : 0;
  EXPECT_EQ(filled, 0) << "shapes have no grid on the progress page";
}

TEST_F(BoardLevelsInTheSceneTest, LetterSoundsShowTheSmallLettersFromTheSecondLetterLevel) {
  tap("Canvas/MainMenu/OpenAlphabet");
  tap("Canvas/AlphabetMenu/Tile2");
  const std::string atOne = picture("Canvas/LetterSounds/View/Content/Card1");
  tap("Canvas/LetterSounds/Close");
  // Set between closing and reopening the cards, so the same card can be compared at both levels:
  // the picture changes from "phonics_B" to "small_b".
  levels::LevelTrack(h->prefs(), *levels::ladder("letters")).fix(2);
  tap("Canvas/AlphabetMenu/Tile2");
  h->audio().clearPlays();

  swipeLetterSounds();

  EXPECT_EQ(atOne, "phonics_B");
  EXPECT_EQ(picture("Canvas/LetterSounds/View/Content/Card1"), "small_b");
  ASSERT_EQ(h->audio().plays().size(), 1u);
  EXPECT_EQ(h->audio().plays()[0].clip, "sound_B") << "the sounds stay";
}

}  // namespace
}  // namespace playzone::test
