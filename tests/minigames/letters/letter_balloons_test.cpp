/*
 * Builds three small scenes in code, a letter quiz on balloons, a popping balloon and an alphabet
 * board, then drives them with world taps and simulated time. In the quiz, loading starts the
 * first question; its random answer slot is read back from the manager's log, the test waits until
 * that balloon's colliders open, and a tap there moves on to the next letter. Round results go
 * through the stored preferences, from which the level and the order of the letters follow. The
 * board tests turn on one clock that the growing letters share.
 */
#include <map>

#include "engine/render/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_effect.h"
#include "engine/audio/audio_system.h"
#include "levels/answers.h"
#include "levels/family_levels.h"
#include "minigames/letters/alphabet_sound_manager.h"
#include "minigames/letters/balloon_popup.h"
#include "minigames/letters/baloon_alphabet_click_manager.h"
#include "minigames/letters/scale_manager.h"
#include "minigames/letters/touch_letter_manager.h"
#include "minigames_fixture.h"

namespace minigames {
namespace {

using test::addHouseCatalogue;
using test::addMainCamera;
using test::spriteName;

// Time moves in whole frames, so a change is noticed up to a frame late. The tolerances are
// therefore given as multiples of this.
constexpr double kFrame = 1.0 / 60;

// Places the balloons at x = -4.5, -1.5, 1.5 and 4.5. They are 3 apart and their boxes 2 wide, so
// a tap at one centre cannot touch a neighbour.
engine::Vec3 balloonAt(int k) { return {-4.5f + 3.f * static_cast<float>(k), -1, 0}; }

engine::SpriteDisplay& display(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent = nullptr) {
  return rt.createObject(name, parent).addComponent<engine::SpriteDisplay>();
}

// The question board and four answer balloons, each with its box and circle
// collider and an answer press; `letters` glyphs "glyph0" ...
void buildBalloons(engine::Runtime& rt, int letters) {
  addMainCamera(rt);
  addHouseCatalogue(rt);
  auto& managerObject = rt.createObject("Letters");
  auto& m = managerObject.addComponent<TouchLetterManager>();
  // Only this list changes its length with `letters`; captions and pictures stay at 26. It is the
  // one that decides where the alphabet starts again.
  m._letterToShow = test::makeSprites(rt, "glyph", letters);
  m.letterText = test::makeSprites(rt, "caption", 26);
  m._letterIMG = test::makeSprites(rt, "picture", 26);
  auto& board = rt.createObject("Board");
  // Starts inactive, as the panels below start disabled, so the tests can see the question itself
  // switch them on.
  board.setActive(false);
  m.Board = &board;
  m.BoardAnim = &board.addComponent<engine::Animator>();
  test::configure(*m.BoardAnim, {{"states", {{{"name", "Idle"}, {"length", 1}}, {{"name", "Board"}, {"length", 1}}}}});
  m.PanelIMG = &display(rt, "PanelIMG");
  m.PanelText = &display(rt, "PanelText");
  m.PanelIMG->setEnabled(false);
  m.PanelText->setEnabled(false);
  m.PanelForsound = &display(rt, "PanelForsound");
  m.PanelForsound->color.a = 0;
  m._findThisletter = &display(rt, "FindThis");
  m.BallonsFlying = &rt.createObject("Flying").addComponent<engine::Animator>();
  for (int k = 0; k < 4; ++k) {
    auto& balloon = rt.createObject("Balloon" + std::to_string(k));
    balloon.transform().setPosition(balloonAt(k));
    auto& box = balloon.addComponent<engine::BoxCollider>();
    box.size = {2, 2};
    auto& circle = balloon.addComponent<engine::CircleCollider>();
    circle.radius = 0.9f;
    // Both colliders start closed. Which balloon can be pressed is decided by the manager, and the
    // tests read it from these two flags.
    box.setEnabled(false);
    circle.setEnabled(false);
    m._boxCollider.emplace_back(&box);
    m._circleCollider.emplace_back(&circle);
    m._answerLetters.emplace_back(&display(rt, "Letter", &balloon));
    balloon.addComponent<BaloonAlphabetClickManager>()._touchLetterManager = &m;
  }
}

// The seed is fixed, so the random slots and letters come out the same on each run and the
// statistical limits below do not fail by chance now and then.
class LetterBalloonsTest : public test::MinigamesTest {
 protected:
  explicit LetterBalloonsTest(std::uint64_t seed = 1) : MinigamesTest(playhouse::test::seeded(seed)) {}
  void load(int letters = 26) {
    loadBuilt("Balloons", [letters](engine::Runtime& rt) { buildBalloons(rt, letters); });
  }
  TouchLetterManager& m() { return *h->findComponent<TouchLetterManager>(); }
  // The answer slot of the latest question, from its "index2" line.
  int lastSlot() {
    // Searches backwards for the newest question. The slot follows the six characters of "index2",
    // so "index23" means slot 3; lines starting with "index1" carry the letter's index instead.
    // Without a question the result is -1.
    for (auto it = h.logs().rbegin(); it != h.logs().rend(); ++it)
      if (it->rfind("index2", 0) == 0) return std::stoi(it->substr(6));
    return -1;
  }
  std::vector<int> enabledBoxes() {
    std::vector<int> out;
    for (int k = 0; k < 4; ++k)
      if (m()._boxCollider[static_cast<std::size_t>(k)]->enabled()) out.push_back(k);
    return out;
  }
  std::vector<int> enabledCircles() {
    std::vector<int> out;
    for (int k = 0; k < 4; ++k)
      if (m()._circleCollider[static_cast<std::size_t>(k)]->enabled()) out.push_back(k);
    return out;
  }
};

TEST_F(LetterBalloonsTest, AQuestionRunsItsTimelineAndOpensOnlyTheAnswerAfter521Seconds) {
  load();
  // Loading has already started the first question, and the slot is logged at its start, long
  // before the balloon opens.
  int slot = lastSlot();
  ASSERT_TRUE(h.logged("index10"));
  ASSERT_TRUE(h.logged("index2" + std::to_string(slot)));
  EXPECT_TRUE(object("Board").activeSelf());
  EXPECT_EQ(m().BoardAnim->currentState(), "Board");

  double panels = secondsUntil([&] { return m().PanelIMG->enabled(); }, 2);
  EXPECT_NEAR(panels, 1.0, 1.5 * kFrame);
  EXPECT_EQ(spriteName(*m().PanelIMG), "picture0");
  EXPECT_EQ(spriteName(*m().PanelText), "caption0");
  EXPECT_TRUE(m().PanelText->enabled());
  EXPECT_GE(test::alpha(*m().PanelForsound), 1.f);

  // Each wait starts where the one before ended, so points on the timeline are sums: panels at
  // 1.0, the spoken question at 1.2, the balloons' flight at 2.2, the board gone at 5.2.
  double spoken = secondsUntil([&] { return playsOf("findLetterAlphabet0") == 1; }, 1);
  EXPECT_NEAR(panels + spoken, 1.2, 1.5 * kFrame);
  double flying = secondsUntil([&] { return !m().BallonsFlying->triggerHistory().empty(); }, 2);
  EXPECT_NEAR(panels + spoken + flying, 2.2, 1.5 * kFrame);
  EXPECT_EQ(m().BallonsFlying->triggerHistory(), std::vector<std::string>{"BallonsFlying"});
  double hidden = secondsUntil([&] { return !object("Board").activeSelf(); }, 4);
  EXPECT_NEAR(panels + spoken + flying + hidden, 5.2, 1.5 * kFrame);
  EXPECT_FALSE(m().PanelIMG->enabled());
  EXPECT_EQ(test::alpha(*m().PanelForsound), 0.f);
  EXPECT_EQ(spriteName(*m()._findThisletter), "glyph0");
  EXPECT_TRUE(enabledBoxes().empty());

  // The last step is 0.01 seconds, less than one frame, so the opening shows up in a frame after
  // the one that hid the board. The check just above relies on that gap.
  double open = secondsUntil([&] { return !enabledBoxes().empty(); }, 1);
  EXPECT_NEAR(panels + spoken + flying + hidden + open, 5.21, 1.5 * kFrame);
  EXPECT_EQ(enabledBoxes(), std::vector<int>{slot});
  EXPECT_EQ(enabledCircles(), std::vector<int>{slot});
  EXPECT_EQ(spriteName(*m()._answerLetters[static_cast<std::size_t>(slot)]), "glyph0");
}

TEST_F(LetterBalloonsTest, TheAnswerSlotIsUniformAndAlwaysShowsTheLetter) {
  load();
  std::map<int, int> slots;
  const int questions = 400;
  // The first question comes from loading, so only later ones are started by hand. The wait of 5.3
  // seconds passes the opening at 5.21. The letters wrap at 26, so question 26 shows "glyph0"
  // again.
  for (int q = 0; q < questions; ++q) {
    if (q > 0) m().startCoroutineLetter();
    int slot = lastSlot();
    advance(5.3);
    ++slots[slot];
    ASSERT_EQ(spriteName(*m()._answerLetters[static_cast<std::size_t>(slot)]), "glyph" + std::to_string(q % 26))
        << "question " << q;
    ASSERT_EQ(enabledBoxes(), std::vector<int>{slot}) << "question " << q;
  }
  for (int s = 0; s < 4; ++s) {
    // An even spread gives 100 per slot with a standard deviation of about 8.7, so the limits sit
    // roughly 3.5 deviations out.
    EXPECT_GT(slots[s], 70) << "slot " << s;
    EXPECT_LT(slots[s], 130) << "slot " << s;
  }
}

TEST_F(LetterBalloonsTest, PressingTheAnswerAdvancesAndThePreviousAnswerStaysOpenDuringTheNextQuestion) {
  load();
  advance(5.3);
  int first = lastSlot();
  h.tapWorld(balloonAt(first));
  ASSERT_TRUE(h.logged("index11"));
  EXPECT_EQ(m().index, 1);

  // The previous answer's colliders stay on while the new question runs.
  advance(1.0);
  EXPECT_EQ(enabledBoxes(), std::vector<int>{first});
  // Pressing the old answer again, one second into the new question, moves on once more, so the
  // index goes from 1 to 2 without the second question having opened.
  h.tapWorld(balloonAt(first));
  EXPECT_TRUE(h.logged("index12"));
  EXPECT_EQ(m().index, 2);

  // A press on a balloon whose colliders are off does nothing.
  int other = (first + 1) % 4;
  // Drops the earlier "index11" and "index12" lines, so any such line found afterwards must come
  // from the press on the closed balloon.
  h.clearLogs();
  h.tapWorld(balloonAt(other));
  EXPECT_EQ(m().index, 2);
  EXPECT_FALSE(h.loggedContaining("index1"));
}

TEST_F(LetterBalloonsTest, AFoundLetterFillsItsPlaceOnTheProgressGrid) {
  load();
  advance(1.0);
  // One second into the question all four balloons are closed. Tapping each of them, the future
  // answer included, must not record the letter.
  for (int k = 0; k < 4; ++k) h.tapWorld(balloonAt(k));
  EXPECT_FALSE(levels::letterKnown(h->prefs(), 0)) << "closed balloons find nothing";
  advance(4.3);
  int first = lastSlot();
  h.tapWorld(balloonAt(first));
  EXPECT_TRUE(levels::letterKnown(h->prefs(), 0));
  // Pressed again while the next question runs, the balloon still carries A, not B.
  advance(1.0);
  h.tapWorld(balloonAt(first));
  EXPECT_FALSE(levels::letterKnown(h->prefs(), 1));
  EXPECT_FALSE(levels::letterKnown(h->prefs(), 2));
}

// Adds the level-up clip and reads the level afresh from the stored preferences on each call, so
// the tests see what the manager saved and not a copy held in memory.
class LetterLevelsTest : public LetterBalloonsTest {
 protected:
  LetterLevelsTest() {
    auto cheer = std::make_shared<engine::AudioClip>();
    cheer->name = levels::kLevelUpClip;
    cheer->length = 1;
    h->assets().add(cheer);
  }
  int level() { return levels::LevelTrack(h->prefs(), *levels::ladder(TouchLetterManager::kLevelFamily)).level(); }
  // Waits for the answer to open, lets `wait` more seconds pass, presses it;
  // returns the letter that was asked.
  int answer(double wait) {
    advance(5.3 + wait);
    // Read before the tap, because a correct press moves the index on to the next question.
    const int asked = m().index;
    h.tapWorld(balloonAt(lastSlot()));
    return asked;
  }
  std::size_t cheers() { return h->audio().playsOf(levels::kLevelUpClip).size(); }
};

TEST_F(LetterLevelsTest, TwoQuickRoundsBringTheLettersInAnyOrderWithACheer) {
  load();
  std::vector<int> asked;
  for (int q = 0; q < 2 * TouchLetterManager::kLettersPerRound; ++q) asked.push_back(answer(0.5));
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "in order while the level is 1";
  EXPECT_EQ(level(), 2);
  EXPECT_EQ(cheers(), 1u);
  EXPECT_TRUE(m().anyOrder());

  asked.clear();
  int inOrder = 0;
  for (int q = 0; q < 10; ++q) {
    asked.push_back(answer(0.5));
    if (q > 0) {
      EXPECT_NE(asked[q], asked[q - 1]) << "never the same letter twice running";
      // Counts steps to the very next letter. In alphabetical order all nine steps would be of
      // this kind, so fewer than five shows that the order has changed.
      inOrder += asked[q] == asked[q - 1] + 1;
    }
  }
  EXPECT_LT(inOrder, 5) << "any order, not the alphabet's";
}

TEST_F(LetterLevelsTest, SlowRoundsThreeTimesRunningGoBackToTheAlphabetsOrder) {
  // Two successes stored before the scene loads bring the level to 2, so the manager starts in any
  // order right away and no cheer is due.
  for (int i = 0; i < 2; ++i)
    levels::LevelTrack(h->prefs(), *levels::ladder(TouchLetterManager::kLevelFamily)).roundEnded(levels::Outcome::Success);
  load();
  ASSERT_TRUE(m().anyOrder());
  // Ten seconds a letter is neither quick nor slow: the level stays.
  for (int q = 0; q < TouchLetterManager::kLettersPerRound; ++q) answer(10);
  EXPECT_EQ(level(), 2);
  for (int round = 0; round < 3; ++round) {
    // Checked before each slow round: one or two of them must leave the level alone, and only the
    // third lowers it.
    EXPECT_EQ(level(), 2) << round;
    for (int q = 0; q < TouchLetterManager::kLettersPerRound; ++q) answer(16);
  }
  EXPECT_EQ(level(), 1);
  EXPECT_FALSE(m().anyOrder());
  const int last = m().index;
  // The letter at which the order resumes is not fixed, so the first answer only sets the base and
  // the one after it must be its successor.
  const int next = answer(0.5);
  EXPECT_EQ(answer(0.5), next + 1) << "in order again from " << last;
  EXPECT_EQ(cheers(), 0u);
}

TEST_F(LetterBalloonsTest, AShortLetterListNeverShowsPastItsEndAndStartsAgainAfterItsLast) {
  load(3);
  for (int q = 0; q < 4; ++q) {
    if (q > 0) m().startCoroutineLetter();
    advance(5.3);
    for (auto& d : m()._answerLetters) {
      std::string shown = spriteName(*d);
      EXPECT_TRUE(shown.empty() || shown == "glyph0" || shown == "glyph1" || shown == "glyph2") << shown;
    }
  }
  EXPECT_EQ(m().index, 0);
  EXPECT_TRUE(h.logged("index12"));
  // With three letters the four questions have the indices 0, 1, 2 and 0, so the line for index 0
  // appears twice.
  EXPECT_EQ(h.countLogged("index10"), 2);
  for (const auto& line : h.logs()) EXPECT_EQ(line.find("TouchLetterManager"), std::string::npos) << line;
}

// ---- the pop ----

void buildPop(engine::Runtime& rt) {
  addMainCamera(rt);
  addHouseCatalogue(rt);
  auto& balloon = rt.createObject("Balloon");
  balloon.transform().setPosition({2, 1, 0});
  balloon.addComponent<engine::CircleCollider>().radius = 1;
  auto& pop = balloon.addComponent<BalloonPopup>();
  pop.eachBalloon = &balloon.addComponent<engine::SpriteDisplay>();
  auto& fx = rt.createObject("Burst").addComponent<engine::ParticleEffect>();
  // The burst must not play by itself, or `isPlaying` would be true without a pop.
  fx.playOnAwake = false;
  pop.balloonpopupFX = &fx;
}

class BalloonPopupTest : public test::MinigamesTest {
 protected:
  void SetUp() override {
    loadBuilt("Pop", buildPop);
    // Drops what was played while loading, so the counts below start from zero.
    h->audio().clearPlays();
  }
  engine::SpriteDisplay& balloon() { return *object("Balloon").getComponent<engine::SpriteDisplay>(); }
  engine::ParticleEffect& fx() { return *object("Burst").getComponent<engine::ParticleEffect>(); }
};

TEST_F(BalloonPopupTest, APopFadesBurstsAndBringsTheBalloonBackTwoSecondsLater) {
  // Held over a frame and released later, because the burst lasts just 0.1 seconds and its start
  // has to be seen in the frame of the press.
  h.pressWorld({2, 1, 0});
  h.frame();
  EXPECT_EQ(playsOf("BalloonPop"), 1);
  EXPECT_TRUE(fx().isPlaying());
  EXPECT_TRUE(test::near(fx().transform().position(), {2, 1, 0}));
  h.releaseWorld({2, 1, 0});

  double stopped = secondsUntil([&] { return !fx().isPlaying(); }, 1);
  EXPECT_NEAR(stopped, 0.1, 1.5 * kFrame);
  EXPECT_EQ(test::alpha(balloon()), 0.f);
  double back = secondsUntil([&] { return test::alpha(balloon()) >= 1.f; }, 3);
  EXPECT_NEAR(stopped + back, 2.0, 2.5 * kFrame);
}

TEST_F(BalloonPopupTest, ASecondPressWhilePoppedPopsAgainButTheBalloonReturnsAfterTheFirstPress) {
  h.tapWorld({2, 1, 0});
  advance(0.5);
  h.pressWorld({2, 1, 0});
  h.frame();
  h.releaseWorld({2, 1, 0});
  EXPECT_EQ(playsOf("BalloonPop"), 2);
  EXPECT_TRUE(fx().isPlaying());

  double back = secondsUntil([&] { return test::alpha(balloon()) >= 1.f; }, 3);
  // Time is counted from the first tap: half a second, two frames for the presses, then the wait.
  // Had the second press restarted the delay, the sum would be near 2.5 and not 2.
  EXPECT_NEAR(0.5 + 2 * kFrame + back, 2.0 + kFrame, 2.5 * kFrame);
}

// ---- the alphabet board ----

void buildBoard(engine::Runtime& rt) {
  addMainCamera(rt);
  addHouseCatalogue(rt);
  auto& scales = rt.createObject("Scales").addComponent<ScaleManager>();
  // The object's name is the letter's number. "1a" begins with a digit on purpose: a parser that
  // stops at the first other character would take it for letter 1.
  const char* names[] = {"0", "1", "2", "1a"};
  for (int k = 0; k < 4; ++k) {
    auto& letter = rt.createObject(names[k]);
    letter.transform().setPosition({-4.5f + 3.f * static_cast<float>(k), 0, 0});
    letter.transform().setLocalScale({0.4348063f, 0.4348063f, 0.4348063f});
    letter.addComponent<engine::BoxCollider>().size = {2, 2};
    letter.addComponent<AlphabetSoundManager>()._scalemanager = &scales;
    scales.objects.emplace_back(&letter);
  }
}

class AlphabetBoardTest : public test::MinigamesTest {
 protected:
  void SetUp() override {
    loadBuilt("Board", buildBoard);
    h->audio().clearPlays();
  }
  engine::Vec3 at(int k) { return {-4.5f + 3.f * static_cast<float>(k), 0, 0}; }
  float scaleOf(int k) { return h->find(k == 3 ? "1a" : std::to_string(k))->transform().localScale().x; }
  ScaleManager& scales() { return *h->findComponent<ScaleManager>(); }
};

TEST_F(AlphabetBoardTest, APressSpeaksTheLetterAndGrowsItFromNothingOverOneSecond) {
  h.pressWorld(at(2));
  h.frame();
  h.releaseWorld(at(2));
  EXPECT_EQ(playsOf("AlphabetSaying2"), 1);
  EXPECT_LT(scaleOf(2), 0.02f);

  advance(0.5);
  // The growth is linear in time, so after half a second the letter is at about half its resting
  // scale, 0.217.
  EXPECT_NEAR(scaleOf(2), 0.4348063f * 0.5f, 0.02f);
  double done = secondsUntil([&] { return scales().elapsedTime == 0; }, 2);
  // One second of growth is followed by a pause of about 0.1 before the clock returns to 0.
  EXPECT_NEAR(0.5 + done, 1.1, 2.5 * kFrame);
  // The last growth step comes just before the clock is full, so the letter ends a little under
  // its resting scale. An exact comparison would fail here.
  EXPECT_LT(scaleOf(2), 0.4348063f);
  EXPECT_GT(scaleOf(2), 0.4348063f - 0.02f);
}

TEST_F(AlphabetBoardTest, TwoGrowthsShareTheClockAndEndTogetherSooner) {
  h.tapWorld(at(0));
  advance(0.4);
  h.tapWorld(at(1));
  // The second letter starts from the shared clock, not from nothing.
  EXPECT_GT(scaleOf(1), 0.15f);
  double both = secondsUntil([&] { return scaleOf(0) > 0.41f && scaleOf(1) > 0.41f; }, 2);
  EXPECT_GT(both, 0);
  // At the second press the clock stands at about 0.4. With both growths moving it, the remaining
  // 0.6 takes about 0.3 seconds, so the end comes near 0.7 where one letter alone would need a
  // full second.
  EXPECT_LT(0.4 + 2 * kFrame + both, 0.8);
  EXPECT_NEAR(scaleOf(0), scaleOf(1), 0.02f);
}

TEST_F(AlphabetBoardTest, ALetterPressedDuringTheClosingPauseStaysAtOneTenth) {
  h.tapWorld(at(0));
  // Waits for the moment when the clock is full but not yet back at 0. A growth started now finds
  // no time left, so the letter keeps its starting scale of 0.1.
  secondsUntil([&] { return scales().elapsedTime >= scales().waitTime; }, 2);
  h.tapWorld(at(1));
  advance(0.5);
  EXPECT_FLOAT_EQ(scaleOf(1), 0.1f);
  EXPECT_EQ(scales().elapsedTime, 0.f);
}

TEST_F(AlphabetBoardTest, ALetterWhoseNameIsNotAWholeNumberDoesNothing) {
  h.tapWorld(at(3));
  advance(0.3);
  EXPECT_TRUE(h->audio().plays().empty());
  // The scale has to be untouched, since a press that got as far as starting a growth would have
  // shrunk the letter first.
  EXPECT_FLOAT_EQ(scaleOf(3), 0.4348063f);
  EXPECT_EQ(scales().elapsedTime, 0.f);
}

}  // namespace
}  // namespace minigames
