/*
 * Builds scenes for the finding games and plays them with taps, drags and stepped time. Four cars
 * each carry a `CarFindGame`, but one of them owns the question, and the tests read the state from
 * that one through `game()`. A correct press starts a four-second wait before the next question,
 * so tests advance 4.05 seconds between questions. Other tests replay the random draws with a
 * second generator, follow the saved level over rounds of questions, and check the idle pulse and
 * the draggable figures.
 */
#include <array>
#include <set>

#include "engine/render/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_effect.h"
#include "engine/time/random.h"
#include "engine/audio/audio_system.h"
#include "levels/family_levels.h"
#include "minigames/finding/car_find_game.h"
#include "minigames/finding/find_kid_drag_manager.h"
#include "minigames/finding/idle_find_car.h"
#include "minigames/finding/tag_for_return.h"
#include "minigames_fixture.h"
#include "playhouse/tidy_up/follow_particle.h"

namespace minigames {
namespace {

using test::addHouseCatalogue;
using test::addMainCamera;
using test::spriteName;

// Gives x = -4.5, -1.5, 1.5 and 4.5. The boxes are 1.5 wide, so a tap at one centre cannot touch a
// neighbour.
engine::Vec3 carAt(int d) { return {-4.5f + 3.f * static_cast<float>(d), -2, 0}; }

// Four cars "1" .. "4" tagged "FindCar", each with the game, a box and a
// circle collider and its own "wrong" animator; the displays are shared.
void buildCars(engine::Runtime& rt) {
  addMainCamera(rt);
  addHouseCatalogue(rt);
  auto answers = test::makeSprites(rt, "question", 10);
  auto cars = test::makeSprites(rt, "car", 10);
  auto& question = rt.createObject("Question");
  question.transform().setPosition({0, 2.5f, 0});
  auto& answer = question.addComponent<engine::SpriteDisplay>();
  auto& questionAnim = question.addComponent<engine::Animator>();
  auto& burst = rt.createObject("Burst").addComponent<engine::ParticleEffect>();
  burst.playOnAwake = false;
  std::vector<engine::SceneObject*> objects;
  std::vector<engine::Ref<engine::SpriteDisplay>> displays;
  std::vector<engine::Ref<engine::BoxCollider>> boxes;
  std::vector<engine::Ref<engine::CircleCollider>> circles;
  std::vector<engine::Ref<engine::Animator>> animators;
  for (int d = 0; d < 4; ++d) {
    // The names run from 1 while the index runs from 0; the wrong-answer triggers, "wrong1" to
    // "wrong4", count from 1 as well.
    auto& car = rt.createObject(std::to_string(d + 1));
    car.setTag("FindCar");
    car.transform().setPosition(carAt(d));
    displays.emplace_back(&car.addComponent<engine::SpriteDisplay>());
    auto& box = car.addComponent<engine::BoxCollider>();
    box.size = {1.5f, 1.5f};
    boxes.emplace_back(&box);
    auto& circle = car.addComponent<engine::CircleCollider>();
    circle.isTrigger = true;
    circles.emplace_back(&circle);
    animators.emplace_back(&car.addComponent<engine::Animator>());
    objects.push_back(&car);
  }
  // A second loop, because each game gets the full lists of all four cars, which are complete only
  // once the first loop is done.
  for (auto* car : objects) {
    auto& g = car->addComponent<CarFindGame>();
    g.AnswerSprites = answers;
    g.CorrectSprites = cars;
    g.AnswerRenderer = &answer;
    g.CorrectRenderer = displays;
    g.Colliders = boxes;
    g.circleCillers = circles;
    g.AnimationsForWrong = animators;
    g.QuestionSpriteAnimation = &questionAnim;
    g.correctparticle = &burst;
  }
}

class FindTheCarTest : public test::MinigamesTest {
 protected:
  // A fixed seed makes the questions repeat from run to run.
  explicit FindTheCarTest(std::uint64_t seed = 1) : MinigamesTest(playhouse::test::seeded(seed)) {}
  void SetUp() override {
    loadBuilt("Cars", buildCars);
    advance(4.05);
  }
  CarFindGame& game() { return *h->findComponent<CarFindGame>(); }
  engine::SceneObject& car(int d) { return object(std::to_string(d + 1)); }
  engine::SpriteDisplay& display(int d) { return *car(d).getComponent<engine::SpriteDisplay>(); }
  engine::Animator& wrongAnim(int d) { return *car(d).getComponent<engine::Animator>(); }
  engine::CircleCollider& circle(int d) { return *car(d).getComponent<engine::CircleCollider>(); }
  engine::BoxCollider& box(int d) { return *car(d).getComponent<engine::BoxCollider>(); }
  void tapCar(int d) { h.tapWorld(carAt(d)); }
  // Presses the correct car and waits for the next question to show.
  void answer() {
    tapCar(game().RandomValue);
    // The next question comes after four seconds; the extra 0.05 keeps the checks clear of the
    // frame on the boundary.
    advance(4.05);
  }
};

TEST_F(FindTheCarTest, TheFourDisplaysFollowTheTableForEveryAnswerPosition) {
  // Indexed by answer position, then display. -1 stands for the question's own car, other numbers
  // pick a distractor: with the answer at 1, the displays show distractor 0, the question,
  // distractor 1 and distractor 2.
  const std::array<std::array<int, 4>, 4> table{{{-1, 0, 1, 2}, {0, -1, 1, 2}, {0, 1, -1, 2}, {0, 1, 2, -1}}};
  std::set<int> seen;
  // Goes on until the answer has stood in all four places; the limit of 60 stops the loop if some
  // place never comes up.
  for (int q = 0; q < 60 && seen.size() < 4; ++q) {
    CarFindGame& g = game();
    int v = g.RandomValue;
    seen.insert(v);
    std::array<int, 3> distractors{g.oldNumber, g.oldNumber1, g.oldNumber2};
    EXPECT_EQ(spriteName(*g.AnswerRenderer), "question" + std::to_string(g.RandomQuestion));
    for (int d = 0; d < 4; ++d) {
      int row = table[static_cast<std::size_t>(v)][static_cast<std::size_t>(d)];
      int picture = row < 0 ? g.RandomQuestion : distractors[static_cast<std::size_t>(row)];
      EXPECT_EQ(spriteName(display(d)), "car" + std::to_string(picture)) << "RandomValue " << v << ", display " << d;
      // Two marks set the answer apart: its box is on and its circle is solid, while the other
      // three have the box off and the circle as a trigger.
      EXPECT_EQ(box(d).enabled(), d == v) << "RandomValue " << v << ", display " << d;
      EXPECT_EQ(circle(d).isTrigger, d != v) << "RandomValue " << v << ", display " << d;
    }
    answer();
  }
  EXPECT_EQ(seen.size(), 4u);
}

// The distractor rule, replayed with the runtime's generator from a known
// state: redraws while the three collide with one another or the question,
// at most four times.
struct Draw {
  int question, answer;
  std::array<int, 3> distractors;
  int redraws;
};

Draw expectedDraw(std::uint64_t seed, std::array<int, 3> kept) {
  engine::Random r(seed);
  // Values in braces are evaluated left to right, so the question is drawn before the answer
  // place. The game must draw in the same order or the replay drifts apart. Both ends of the range
  // count, hence 3 for four places.
  Draw d{r.range(0, 9), r.range(0, 3), kept, 0};
  auto collide = [&] {
    auto [a, b, c] = d.distractors;
    return a == b || a == c || b == c || d.question == a || d.question == b || d.question == c;
  };
  // Checks before it draws: distinct distractors cost no random numbers, and the fourth draw is
  // kept without another check. With 7, 8, 9 kept, a question of 8 forces a redraw and a question
  // of 3 does not.
  while (d.redraws < 4 && collide()) {
    d.distractors = {r.range(0, 9), r.range(0, 9), r.range(0, 9)};
    ++d.redraws;
  }
  return d;
}

TEST_F(FindTheCarTest, DistractorsAreRedrawnOnlyWhenTheyCollideAndAtMostFourTimes) {
  struct Case {
    const char* what;
    std::array<int, 3> kept;
    int wantRedraws;  // -1: any
  };
  std::vector<std::pair<Case, std::uint64_t>> cases;
  // Seeds whose replay needs no redraw, one redraw, and all four with a repeat left.
  std::uint64_t none = 0, four = 0;
  // 0 means "not found yet" for both results, so the search has to begin at seed 1.
  for (std::uint64_t s = 1; s < 5000 && (!none || !four); ++s) {
    Draw kept = expectedDraw(s, {7, 8, 9});
    if (!none && kept.redraws == 0) none = s;
    Draw fresh = expectedDraw(s, {0, 0, 0});
    if (!four && fresh.redraws == 4) four = s;
  }
  ASSERT_TRUE(none && four);
  cases.push_back({{"distinct distractors are kept", {7, 8, 9}, 0}, none});
  cases.push_back({{"after four failed checks the fourth draw stays", {0, 0, 0}, 4}, four});
  cases.push_back({{"equal distractors are redrawn", {0, 0, 0}, -1}, 12345});

  for (auto& [c, seed] : cases) {
    CarFindGame& g = game();
    g.oldNumber = c.kept[0];
    g.oldNumber1 = c.kept[1];
    g.oldNumber2 = c.kept[2];
    // Seeded directly before the routine starts, so that its first number is the question;
    // anything drawn in between would shift the whole sequence.
    h->random().seed(seed);
    g.startRoutine(g.ChangeQuestion());
    Draw want = expectedDraw(seed, c.kept);
    if (c.wantRedraws >= 0) {
      EXPECT_EQ(want.redraws, c.wantRedraws) << c.what;
    }
    // Checked without running a frame, so the routine has to make its draws at once on starting,
    // before its first wait.
    EXPECT_EQ(g.RandomQuestion, want.question) << c.what;
    EXPECT_EQ(g.RandomValue, want.answer) << c.what;
    EXPECT_EQ((std::array<int, 3>{g.oldNumber, g.oldNumber1, g.oldNumber2}), want.distractors) << c.what;
    // The `rdm` fields are compared just when something was drawn; with the distractors kept, they
    // need not match them.
    if (want.redraws > 0) {
      EXPECT_EQ((std::array<int, 3>{g.rdm1, g.rdm2, g.rdm3}), want.distractors) << c.what;
    }
    // Lets this routine run out before the next case seeds the generator and starts another.
    advance(4.05);
  }
}

TEST_F(FindTheCarTest, FourCarsRunOneQuestionSequenceBetweenThem) {
  EXPECT_EQ(h.countLogged("hello"), 4);
  // The game that `game()` finds is its own owner and the owner of the other three, which is why
  // tests may read the question from it alone.
  EXPECT_EQ(&game().owner(), &game());
  for (int d = 0; d < 4; ++d) EXPECT_EQ(&car(d).getComponent<CarFindGame>()->owner(), &game()) << d;
}

TEST_F(FindTheCarTest, ACorrectPressCheersOnceAndEveryCarAnswersWrongForFourSeconds) {
  int v = game().RandomValue;
  h.clearLogs();
  tapCar(v);
  EXPECT_EQ(playsOf("kidsCheering"), 1);
  EXPECT_TRUE(game().QuestionSpriteAnimation->isTriggerSet("Questiongone"));
  EXPECT_TRUE(game().correctparticle->isPlaying());
  EXPECT_EQ(h.countLogged("hello"), 4);
  // During the wait no circle is solid, so no car counts as correct, not even the one just
  // pressed.
  for (int d = 0; d < 4; ++d) EXPECT_TRUE(circle(d).isTrigger) << d;

  advance(1);
  // The same car again, one second into the wait: no second cheer and no new question, but the
  // shake of a wrong car.
  tapCar(v);
  EXPECT_EQ(playsOf("kidsCheering"), 1);
  EXPECT_EQ(h.countLogged("hello"), 4);
  EXPECT_TRUE(wrongAnim(v).enabled());
  EXPECT_EQ(wrongAnim(v).triggerHistory().back(), "wrong" + std::to_string(v + 1));

  advance(3.05);
  // 1 + 3.05 passes the four seconds, and the new answer's circle is solid again.
  EXPECT_FALSE(circle(game().RandomValue).isTrigger);
  EXPECT_EQ(h.countLogged("hello"), 4);
}

TEST_F(FindTheCarTest, AWrongCarPlaysItsOwnWrongAnimationUntilTheNextQuestion) {
  int v = game().RandomValue;
  for (int d = 0; d < 4; ++d) {
    if (d == v) continue;
    tapCar(d);
    EXPECT_TRUE(wrongAnim(d).enabled()) << d;
    EXPECT_EQ(wrongAnim(d).triggerHistory(), std::vector<std::string>{"wrong" + std::to_string(d + 1)}) << d;
    for (int other = 0; other < 4; ++other)
      if (other != d && other != v) {
        // The cars are pressed in rising order, so those before `d` have shaken once and those
        // after it not yet.
        EXPECT_EQ(wrongAnim(other).triggerHistory().size(), other < d ? 1u : 0u);
      }
  }
  EXPECT_TRUE(wrongAnim(v).triggerHistory().empty());
  tapCar(v);
  // Read right after the correct press: the animators go off at that moment, not when the next
  // question shows.
  for (int d = 0; d < 4; ++d) EXPECT_FALSE(wrongAnim(d).enabled()) << d;
}

TEST_F(FindTheCarTest, HoldingACarRaisesTheCameraGuardUntilRelease) {
  h.pressWorld(carAt(0));
  h.frame();
  EXPECT_TRUE(CarFindGame::isCarfind);
  h.releaseWorld(carAt(0));
  h.frame();
  EXPECT_FALSE(CarFindGame::isCarfind);
}

TEST_F(FindTheCarTest, APauseWhileHoldingACarLowersTheCameraGuard) {
  h.pressWorld(carAt(1));
  h.frame();
  ASSERT_TRUE(CarFindGame::isCarfind);
  // The pause comes with the finger still down, so the guard must fall without a release. The flag
  // is static and would otherwise stay up beyond this scene.
  h.pause();
  h.frame();
  EXPECT_FALSE(CarFindGame::isCarfind);
  h.resume();
  h.frame();
  h.releaseWorld(carAt(1));
  h.frame();
}

TEST_F(FindTheCarTest, TheBurstFollowsTheQuestionOnlyUntilTheNextQuestionShows) {
  // Raises the static flag by hand, so the burst follows without a correct press having come
  // first.
  playhouse::followParticle::iscorrect = true;
  h.clearLogs();
  h.frames(3);
  // One line a frame although four cars are running, so one game alone moves the burst. It sits 3
  // units to the right of the question at x = 0.
  EXPECT_EQ(h.countLogged("moving"), 3);
  EXPECT_TRUE(test::near(game().correctparticle->transform().position(), {3, 2.5f, 0}));

  tapCar(game().RandomValue);
  // 3.5 seconds is still inside the wait, and 0.6 more makes 4.1, just past it.
  advance(3.5);
  EXPECT_TRUE(playhouse::followParticle::iscorrect);
  advance(0.6);
  EXPECT_FALSE(playhouse::followParticle::iscorrect);
  h.clearLogs();
  h.frames(3);
  EXPECT_EQ(h.countLogged("moving"), 0);
}

// ---- idle pulse, held flag, find the kid ----

class FindTheCarLevelTest : public FindTheCarTest {
 protected:
  // Adds the level-up clip before the base class loads the scene, so it is there whenever the game
  // plays it.
  void SetUp() override {
    auto cheer = std::make_shared<engine::AudioClip>();
    cheer->name = levels::kLevelUpClip;
    cheer->length = 1;
    h->assets().add(cheer);
    FindTheCarTest::SetUp();
  }
  // Makes a new track from the stored preferences each time, so it reports what the game saved and
  // not a value held in memory.
  int level() { return levels::LevelTrack(h->prefs(), *levels::ladder(CarFindGame::kLevelFamily)).level(); }
  bool questionShown() { return game().AnswerRenderer->enabled(); }
  // Questions (a round of five unless said), each with `wrongs` wrong cars pressed first.
  void round(int wrongs, int questions = CarFindGame::kQuestionsPerRound) {
    for (int q = 0; q < questions; ++q) {
      const int v = game().RandomValue;
      // Steps through the three other cars and never lands on `v`: for 2 it gives 3, 0, 1, then 3
      // again.
      for (int w = 0; w < wrongs; ++w) tapCar((v + 1 + w % 3) % 4);
      answer();
    }
  }
  std::size_t cheers() { return h->audio().playsOf(levels::kLevelUpClip).size(); }
};

TEST_F(FindTheCarLevelTest, TwoRoundsWithAtMostOneWrongCarBringTheQuestionFromMemory) {
  // Presses between questions are no wrong cars.
  const int first = game().RandomValue;
  tapCar(first);
  advance(1);
  // Two presses during the wait. Were they counted, this round would have two wrong cars, and the
  // level could not rise after the next one.
  tapCar((first + 1) % 4);
  tapCar((first + 2) % 4);
  ASSERT_TRUE(wrongAnim((first + 2) % 4).enabled()) << "the car shakes its head all the same";
  advance(3.05);
  // The question answered above was the first of the round, so four more complete it.
  round(0, CarFindGame::kQuestionsPerRound - 1);
  EXPECT_EQ(level(), 1);
  // One wrong car in a round still went well.
  round(1, 1);
  round(0, CarFindGame::kQuestionsPerRound - 1);
  EXPECT_EQ(level(), 2);
  EXPECT_EQ(cheers(), 1u);

  EXPECT_TRUE(questionShown()) << "the question still shows at first";
  // `answer()` ended 0.05 after the question appeared, so this is about 2.95 seconds of showing;
  // 0.2 more passes the three seconds after which it hides.
  advance(2.9);
  EXPECT_TRUE(questionShown());
  advance(0.2);
  EXPECT_FALSE(questionShown()) << "then the child finds the car from memory";
  answer();
  EXPECT_TRUE(questionShown()) << "each question shows again";
}

TEST_F(FindTheCarLevelTest, ThreeRoundsOfManyWrongCarsBringThePictureBack) {
  // Two successes stored in the preferences raise the level to 2, and the scene is then loaded
  // again so that the game starts with it.
  for (int i = 0; i < 2; ++i)
    levels::LevelTrack(h->prefs(), *levels::ladder(CarFindGame::kLevelFamily)).roundEnded(levels::Outcome::Success);
  loadBuilt("Cars", buildCars);
  advance(4.05);
  ASSERT_TRUE(game().fromMemory());
  round(1);  // two to five wrong cars in a round is neither
  // Two wrong cars on each of five questions make ten. The level holds after two such rounds and
  // drops after the third.
  round(2);
  EXPECT_EQ(level(), 2);
  round(2);
  EXPECT_EQ(level(), 2);
  round(2);
  EXPECT_EQ(level(), 1);
  EXPECT_FALSE(game().fromMemory());
  advance(3.5);
  EXPECT_TRUE(questionShown());
  EXPECT_EQ(cheers(), 0u);
}

class FindingPiecesTest : public test::MinigamesTest {};

TEST_F(FindingPiecesTest, TheIdlePulseBreathesBetweenSevenAndEightEveryTwoSeconds) {
  loadBuilt("Idle", [](engine::Runtime& rt) {
    auto& o = rt.createObject("Car");
    // Gives z a value of its own, so the checks show that the pulse scales x and y and leaves z as
    // it was.
    o.transform().setLocalScale({1, 1, 3});
    o.addComponent<IdleFindCar>();
  });
  struct Case {
    double at;
    float scale;
  };
  // A straight rise and fall of one unit a second: 2.25 is a quarter of a second into the second
  // breath, so 7.25; a sine curve would be lower there. The times must ascend, since time only
  // runs forward.
  const Case cases[] = {{0.5, 7.5f}, {1.0, 8.f}, {1.5, 7.5f}, {2.0, 7.f}, {2.25, 7.25f}, {3.0, 8.f}};
  for (const Case& c : cases) {
    // At 240 frames a second the scale moves about 0.004 a frame, well within the 0.01 allowed.
    h.frameUntil(c.at - 1e-6, 1.f / 240.f);
    engine::Vec3 s = object("Car").transform().localScale();
    EXPECT_NEAR(s.x, c.scale, 0.01f) << "at " << c.at;
    EXPECT_NEAR(s.y, c.scale, 0.01f) << "at " << c.at;
    EXPECT_EQ(s.z, 3.f);
  }
}

void buildKids(engine::Runtime& rt) {
  addMainCamera(rt);
  addHouseCatalogue(rt);
  // Two tags that raise the held flag and one that does not, on figures at x = -4, 0 and 4.
  const char* tags[] = {"FindKid", "FindCar", "Untagged"};
  for (int k = 0; k < 3; ++k) {
    auto& kid = rt.createObject("Kid" + std::to_string(k));
    kid.setTag(tags[k]);
    kid.transform().setPosition({-4.f + 4.f * static_cast<float>(k), 0, 0});
    kid.addComponent<engine::BoxCollider>().size = {1.5f, 1.5f};
    kid.addComponent<FindKidDragManager>();
    kid.addComponent<TagForReturn>();
  }
}

TEST_F(FindingPiecesTest, AFigureFollowsTheFingerWithDragAndDropSounds) {
  loadBuilt("Kids", buildKids);
  // Forgets what sounded while loading, so the list holds the drag and drop sounds alone.
  h->audio().clearPlays();
  h.pressWorld({-4, 0, 0});
  h.frame();
  EXPECT_EQ(played(), std::vector<std::string>{"drag"});
  EXPECT_TRUE(FindKidDragManager::ismoving);
  EXPECT_TRUE(TagForReturn::isCarfind);
  h.moveWorld({1.5f, 2.5f, 0});
  h.frame();
  EXPECT_TRUE(test::near(pos("Kid0"), {1.5f, 2.5f, 0}, 0.02f)) << test::show(pos("Kid0"));
  h.releaseWorld({1.5f, 2.5f, 0});
  h.frame();
  EXPECT_EQ(played(), (std::vector<std::string>{"drag", "drop"}));
  EXPECT_FALSE(TagForReturn::isCarfind);
  // A few frames with the finger up show that the figure stays where it was dropped.
  h.frames(5);
  EXPECT_TRUE(test::near(pos("Kid0"), {1.5f, 2.5f, 0}, 0.02f));
}

TEST_F(FindingPiecesTest, OnlyFindKidAndFindCarFiguresRaiseTheHeldFlag) {
  loadBuilt("Kids", buildKids);
  const bool raises[] = {true, true, false};
  for (int k = 0; k < 3; ++k) {
    engine::Vec3 at{-4.f + 4.f * static_cast<float>(k), 0, 0};
    h.pressWorld(at);
    h.frame();
    EXPECT_EQ(TagForReturn::isCarfind, raises[k]) << "Kid" << k;
    // Released before the next figure is pressed, because the flag is static and one still raised
    // would hide a figure that fails to raise it.
    h.releaseWorld(at);
    h.frame();
    EXPECT_FALSE(TagForReturn::isCarfind);
  }
}

}  // namespace
}  // namespace minigames
