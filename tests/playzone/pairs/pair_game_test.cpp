/*
 * Runs the two pair games through the same tests, with a small table holding what differs between
 * them: class name, clip names and delays. A scene with two rows of buttons is built for a game,
 * taps are sent as named operations, and time is stepped around the arming and disarming delays to
 * see when a pick counts. The games' own table decides which classes the shared tests visit, and a
 * separate test keeps both tables in step. The shape game's pair count and particle bursts have
 * their own fixture.
 */
#include "playzone/pairs/pair_game.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/render/particle_effect.h"
#include "playzone/hub/events_manager.h"
#include "playzone/hub/menu_tween_manager.h"
#include "playzone/pairs/pair_colors.h"
#include "playzone/pairs/pair_shapes.h"
#include "playzone_fixture.h"

namespace playzone::test {
namespace {

// What a test expects of one game. The speech is a clip prefix completed by the item's index, as
// in "ColorsSaying2" for item 2, and the praise is a whole clip name. Arming is the wait in
// seconds from the first pick until its partner may be tapped, disarming the wait after a
// completed pair.
struct GameCase {
  const char* cls;
  const char* speech;
  const char* praise;
  double arming, disarming;
};

const GameCase kColours{"PairColors", "ColorsSaying", "PairCorrect", 0.5, 0.5};
const GameCase kShapes{"PairShapes", "_shapeSay", "ShapePairCorrect", 0.2, 2};
const GameCase kGames[] = {kColours, kShapes};

const GameCase& game(const std::string& cls) {
  for (const auto& g : kGames)
    if (cls == g.cls) return g;
  // A class in the games' table without expectations here stops the test with its name rather than
  // being passed over.
  throw std::runtime_error(cls);
}

// The expectations of every class of the pair games' own table, in its order.
std::vector<std::reference_wrapper<const GameCase>> games() {
  std::vector<std::reference_wrapper<const GameCase>> out;
  for (const PairRow& source : pairRows()) out.push_back(game(source.className));
  return out;
}

TEST(PairTable, EveryPairClassHasExpectationsAndEveryExpectationAClass) {
  // Equal sizes, together with a row found for each differently named expectation, mean the two
  // tables match one to one.
  ASSERT_EQ(pairRows().size(), std::size(kGames));
  for (const auto& g : kGames) EXPECT_STREQ(pairRow(g.cls).className, g.cls);
  EXPECT_THROW(pairRow("PairColours"), std::logic_error);
}

// One more than the ten pairs that set off the final burst, so a test can also play the pair after
// it. Valid items are 0 to 10.
constexpr int kItems = 11;

class PairGameTest : public PlayzoneTest {
 protected:
  void build(const GameCase& g) {
    load([this, &g](engine::Runtime& rt) {
      catalogue(rt);
      add<engine::ParticleEffect>(object("Burst0"), {{"playOnAwake", false}});
      add<engine::ParticleEffect>(object("Burst1"), {{"playOnAwake", false}});
      // Its start slides the main menu in: it needs one to slide.
      add<engine::RectTransform>(object("Main Menu"));
      add<MenuTweenManager>(object("Menu"), {{"_particleSystems", {"Burst0", "Burst1"}}, {"MainMenu", "Main Menu"}});
      Json first = Json::array(), second = Json::array();
      for (int i = 0; i < kItems; ++i)
        for (const char* row : {"First", "Second"}) {
          auto& o = object(row + std::to_string(i));
          // Item i stands at x = i, with y = 1 in the first row and -1 in the second, so a burst's
          // position tells which button set it off: (4, -1, 0) is Second4.
          o.transform().setPosition({static_cast<float>(i), row[0] == 'F' ? 1.f : -1.f, 0});
          add<engine::Image>(o);
          add<engine::Button>(o);
          (row[0] == 'F' ? first : second).push_back(row + std::to_string(i));
        }
      Json fields{{"FirstButtonList", first}, {"SecondButtonList", second}};
      if (std::string(g.cls) == "PairShapes") fields["menuTweenManager"] = "Menu";
      game = static_cast<PairGame*>(&addByName(object("Game"), g.cls, fields));
    });
    // Drops what the scene's start played and logged, so tests can compare whole lists from their
    // first tap on.
    h->audio().clearPlays();
    h.clearLogs();
  }

  bool shown(const std::string& button) { return h->find(button)->getComponent<engine::Image>()->enabled(); }
  bool interactable(const std::string& button) { return h->find(button)->getComponent<engine::Button>()->interactable; }
  // Whether every button still shown in a row takes taps.
  std::string rowState(const char* row) {
    std::string s;
    for (int i = 0; i < kItems; ++i) {
      std::string b = row + std::to_string(i);
      // A hidden button gives '-', one that takes taps 'o' and a locked one 'x'. "xx-xxxxxxxx"
      // means that item 2 is gone and the rest of its row is locked.
      s += !shown(b) ? '-' : interactable(b) ? 'o' : 'x';
    }
    return s;
  }
  void tapFirst(int v) { game->callOperation("CheckColors", v); }
  void tapSecond(int v) { game->callOperation("CheckColorsSecond", v); }

  PairGame* game = nullptr;
};

TEST_F(PairGameTest, FirstPickSpeaksLocksItsRowAndArmsAfterTheArmingDelay) {
  for (const GameCase& g : games()) {
    SCOPED_TRACE(g.cls);
    build(g);

    tapFirst(2);
    bool armedAtOnce = game->armed();
    // Stops one frame short of the delay, so the single frame that follows must be the one that
    // arms the game.
    h.step(g.arming - 1.0 / 60);
    bool armedJustBefore = game->armed();
    h.frame();

    EXPECT_EQ(played(), std::vector<std::string>{g.speech + std::string("2")});
    EXPECT_EQ(rowState("First"), "xx-xxxxxxxx");
    EXPECT_EQ(rowState("Second"), "ooooooooooo");
    EXPECT_FALSE(armedAtOnce);
    EXPECT_FALSE(armedJustBefore);
    EXPECT_TRUE(game->armed());
  }
}

TEST_F(PairGameTest, WrongPartnerIsIgnoredAndTheGameStaysArmedForTheFirstItem) {
  for (const GameCase& g : games()) {
    SCOPED_TRACE(g.cls);
    build(g);
    tapFirst(2);
    h.step(g.arming + 0.1);
    h->audio().clearPlays();

    tapSecond(5);

    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(shown("Second5"));
    EXPECT_TRUE(game->armed());
    // The wrong tap isn't counted as a pick: the 1 is still the first item's.
    EXPECT_EQ(game->picksSincePair(), 1);
    EXPECT_EQ(rowState("Second"), "ooooooooooo");
  }
}

TEST_F(PairGameTest, EitherOrderCompletesThePairWithThePraiseInsteadOfTheName) {
  for (const GameCase& g : games()) {
    for (bool secondRowFirst : {false, true}) {
      SCOPED_TRACE(std::string(g.cls) + (secondRowFirst ? " second row first" : " first row first"));
      build(g);

      secondRowFirst ? tapSecond(3) : tapFirst(3);
      h.step(g.arming + 0.05);
      secondRowFirst ? tapFirst(3) : tapSecond(3);
      // Two frames before the disarming delay ends the game must still be armed. The next 0.1 s,
      // six frames, carries it past the end.
      h.step(g.disarming - 2.0 / 60);
      bool armedDuringDisarming = game->armed();
      h.step(0.1);

      // The entries are indexed below, so a shorter list has to end the test here. It may be
      // longer than two, as the shape game adds a chime.
      ASSERT_GE(played().size(), 2u);
      EXPECT_EQ(played()[0], g.speech + std::string("3"));
      EXPECT_EQ(played()[1], g.praise);
      EXPECT_EQ(h->audio().playsOf(g.speech + std::string("3")).size(), 1u);
      EXPECT_EQ(rowState("First"), "ooo-ooooooo");
      EXPECT_EQ(rowState("Second"), "ooo-ooooooo");
      EXPECT_TRUE(armedDuringDisarming);
      EXPECT_FALSE(game->armed());
      EXPECT_EQ(game->picksSincePair(), 0);
    }
  }
}

TEST_F(PairGameTest, TapOnAVanishedOrUnknownItemIsIgnored) {
  build(kColours);
  tapFirst(1);
  // One second outlasts both half-second delays of the colour game, so item 1 is gone and the game
  // disarmed before the ignored taps.
  h.step(1);
  tapSecond(1);
  h.step(1);
  h->audio().clearPlays();

  tapFirst(1);
  tapSecond(-1);
  tapFirst(kItems);

  EXPECT_TRUE(played().empty());
  EXPECT_EQ(game->picksSincePair(), 0);
  EXPECT_FALSE(game->armed());
}

TEST_F(PairGameTest, ColourGameLogsFirstRowFirstPicksAndSoundIfcorrectOnlyLogs) {
  build(kColours);

  tapFirst(4);
  h.step(1);
  tapSecond(4);
  h.step(1);
  tapSecond(6);
  h->audio().clearPlays();
  game->callOperation("SoundIfcorrect", {});

  // The whole log is compared, so starting a pick with item 6 in the second row must add no
  // "Value6". The plays were cleared just before the operation and show only its own sounds.
  EXPECT_EQ(h.logs(), (std::vector<std::string>{"Value4", "Correct"}));
  EXPECT_TRUE(played().empty());
}

class PairShapesTest : public PairGameTest {
 protected:
  PairShapesTest() { build(kShapes); }

  void pair(int v) {
    tapFirst(v);
    // A quarter second outlasts the 0.2 s arming delay and 2.05 s the 2 s disarming delay, so
    // pairs can be played one after another.
    h.step(0.25);
    tapSecond(v);
    h.step(2.05);
  }
  engine::ParticleEffect& burst(int i) {
    return *h->find("Burst" + std::to_string(i))->getComponent<engine::ParticleEffect>();
  }
};

TEST_F(PairShapesTest, EachPairCountsBurstsAtTheTappedButtonAndChimes) {
  pair(4);

  EXPECT_EQ(static_cast<PairShapes*>(game)->pairsCompleted(), 1);
  // The number logged is the count of completed pairs, not the item, which was 4.
  EXPECT_TRUE(h.logged("Value1"));
  EXPECT_EQ(played(), (std::vector<std::string>{"_shapeSay4", "ShapePairCorrect", "SuccessSound"}));
  EXPECT_TRUE(burst(0).isPlaying());
  EXPECT_EQ(burst(0).transform().position(), engine::Vec3(4, -1, 0)) << "at the second-row button just tapped";
  EXPECT_FALSE(burst(1).isPlaying());
}

TEST_F(PairShapesTest, TenthPairAlsoBurstsAtTheOriginAndTheEleventhDoesNot) {
  for (int v = 0; v < 9; ++v) pair(v);
  bool finalBurstBefore = burst(1).isPlaying();

  pair(9);
  bool finalBurstAtTen = burst(1).isPlaying();
  engine::Vec3 finalAt = burst(1).transform().position();
  // The final burst is stopped and moved off the origin by hand, so if the eleventh pair set it
  // off again, both its playing state and its position would give it away.
  burst(1).stop();
  burst(1).transform().setPosition({7, 7, 0});
  pair(10);

  EXPECT_FALSE(finalBurstBefore);
  EXPECT_TRUE(finalBurstAtTen);
  EXPECT_EQ(finalAt, engine::Vec3(0, 0, 0));
  EXPECT_FALSE(burst(1).isPlaying());
  EXPECT_EQ(burst(1).transform().position(), engine::Vec3(7, 7, 0));
  EXPECT_EQ(burst(0).transform().position(), engine::Vec3(10, -1, 0));
  EXPECT_TRUE(h.logged("Value11"));
}

}  // namespace
}  // namespace playzone::test
