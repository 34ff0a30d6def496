/*
 * Checks the ten-second timer that hides the planets, using a scene of eight planets and one
 * SolarManager. Tests choose a planet, let time pass and measure how long it takes until none is
 * shown.
 */
#include "minigames/solar/solar_manager.h"
#include "minigames_fixture.h"

namespace minigames {
namespace {

constexpr double kSolarFrame = 1.0 / 60;

class SolarSystemTest : public test::MinigamesTest {
 protected:
  void SetUp() override {
    loadBuilt("Solar", [](engine::Runtime& rt) {
      auto& m = rt.createObject("Solar").addComponent<SolarManager>();
      for (int p = 0; p < 8; ++p) m.planets.emplace_back(&rt.createObject("Planet" + std::to_string(p)));
    });
  }
  SolarManager& m() { return *h->findComponent<SolarManager>(); }
  std::vector<int> shown() {
    std::vector<int> out;
    for (int p = 0; p < 8; ++p)
      if (object("Planet" + std::to_string(p)).activeSelf()) out.push_back(p);
    return out;
  }
  // Counts from the moment of the call, so time already advanced has to be added by the caller.
  // The limit of 25 seconds leaves room for two intervals.
  double untilHidden() {
    return secondsUntil([&] { return shown().empty(); }, 25);
  }
};

TEST_F(SolarSystemTest, NothingIsTimedBeforeTheFirstChoice) {
  advance(30);
  EXPECT_EQ(shown().size(), 8u);
}

TEST_F(SolarSystemTest, AChoiceShowsOnePlanetForTenSecondsAndALaterChoiceRestartsTheCount) {
  m().SetactivePlanets(2);
  EXPECT_EQ(shown(), std::vector<int>{2});
  // Six seconds are used up; without a restart the second choice would vanish after four.
  advance(6);
  m().SetactivePlanets(5);
  EXPECT_EQ(shown(), std::vector<int>{5});
  EXPECT_NEAR(untilHidden(), 10, 1.5 * kSolarFrame);
}

TEST_F(SolarSystemTest, AChoiceAfterAnAutomaticHidingIsShownForAFullTenSeconds) {
  m().SetactivePlanets(1);
  untilHidden();
  // Three seconds into the next interval, a choice that did not restart the timer would last only
  // seven.
  advance(3);
  m().SetactivePlanets(4);
  EXPECT_NEAR(untilHidden(), 10, 1.5 * kSolarFrame);
}

TEST_F(SolarSystemTest, TheHidingRepeatsEveryTenSeconds) {
  m().SetactivePlanets(0);
  untilHidden();
  advance(4);
  // Activated directly, not through SetactivePlanets, so the running timer is left alone and hides
  // it at 4 + 6 = 10 seconds.
  object("Planet6").setActive(true);
  EXPECT_NEAR(4 + untilHidden(), 10, 1.5 * kSolarFrame);
}

TEST_F(SolarSystemTest, AnOutOfRangeChoiceHidesEveryPlanetAndRestartsTheTimer) {
  // 8 is the first index past the last planet, and -1 the first below the range.
  for (int value : {8, -1, 100}) {
    m().SetactivePlanets(3);
    advance(7);
    m().SetactivePlanets(value);
    EXPECT_TRUE(shown().empty()) << value;
    EXPECT_EQ(m().timer, 0.f) << value;
    // Something has to be visible for the next hiding to be measured; without the restart it would
    // come after three seconds.
    object("Planet3").setActive(true);
    EXPECT_NEAR(untilHidden(), 10, 1.5 * kSolarFrame) << value;
  }
}

}  // namespace
}  // namespace minigames
