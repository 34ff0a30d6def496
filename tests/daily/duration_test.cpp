// The cartoon's length and position texts, the orientation, the way home.
#include "daily/duration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cartoon_room_fixture.h"
#include "engine/ui/text.h"

namespace daily {
namespace {

// The value is rounded to whole seconds, halves upwards, and its digits are split before the last
// two; nothing is converted to minutes. So 125.3 becomes 125 and reads "01:25", 60 reads "00:60",
// and 9999.6 becomes 10000 and reads "100:00".
TEST(FormatSecondsTest, RoundsAndPlacesTheColonBeforeTheLastTwoDigits) {
  const struct {
    double seconds;
    const char* shown;
  } cases[] = {
      {0, "00:00"},      {59.4, "00:59"},     {60, "00:60"},       {125.3, "01:25"},  {12345, "123:45"},
      {0.5, "00:01"},    {0.49, "00:00"},     {99.5, "01:00"},     {2.5, "00:03"},    {9999.6, "100:00"},
      {1234567, "12345:67"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatSeconds(c.seconds), c.shown) << c.seconds;
}

// The last two values are finite but far beyond any built-in integer type; they read zero like
// NaN, the infinities and negative times.
TEST(FormatSecondsTest, UnknownOrNonFiniteTimesReadZero) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  for (double bad : {std::nan(""), inf, -inf, -3.0, -0.4, 1e300, std::numeric_limits<double>::max()})
    EXPECT_EQ(formatSeconds(bad), "00:00") << bad;
}

class DurationTest : public ::testing::Test {
 protected:
  // Declared before the room, which is built from it, and so destroyed after it.
  harness::Harness h;
  test::CartoonRoom room{h};

  // Wires a Duration to a player and two fresh texts. The object's name, "Times", is what the
  // fault line in the last test refers to.
  Duration& addDuration(engine::VideoPlayer& player) {
    auto& o = h->createObject("Times");
    auto& length = h->createObject("Length", &o).addComponent<engine::Text>();
    auto& position = h->createObject("Position", &o).addComponent<engine::Text>();
    auto& d = o.addComponent<Duration>();
    d.videoPlayer = player;
    d.durationtext = length;
    d.Remaintime = position;
    return d;
  }
};

TEST_F(DurationTest, ShowsLengthAfterTheLiteralPrefixAndThePosition) {
  room.open({test::Cartoon::clip(125.3)});
  auto& d = addDuration(room.player(0));
  h.frame();
  EXPECT_EQ(room.services().display.orientation(), platform::ScreenOrientation::LandscapeLeft);
  room.waitForStart();
  // Waiting for the start may already have moved the position. Stopping and playing again begins
  // from zero, so the step of 59.4 s reads "00:59".
  room.player(0).stop();
  room.player(0).play();
  h.step(59.4);
  EXPECT_EQ(d.durationtext->text, "        / 01:25");
  EXPECT_EQ(d.Remaintime->text, "00:59");
}

TEST_F(DurationTest, AStreamOfUnknownLengthShowsZero) {
  room.open({test::Cartoon::address()});
  auto& d = addDuration(room.player(0));
  room.waitForStart();
  EXPECT_EQ(d.durationtext->text, "        / 00:00");
}

TEST_F(DurationTest, StopVideoLoadsTheHub) {
  // An empty scene under this name gives the operation something to load. No frame follows the
  // call, so the load is still pending when checked.
  h->scenes().add("MenuScene", [](engine::Runtime&) {});
  room.open({test::Cartoon::clip(5)});
  auto& d = addDuration(room.player(0));
  d.callOperation("StopVideo", engine::Arg());
  EXPECT_EQ(h->pendingSceneName(), "MenuScene");
}

TEST_F(DurationTest, AMissingPlayerIsLoggedAndTheFrameGoesOn) {
  h.expectFaults();
  room.open({test::Cartoon::clip(5)});
  auto& d = addDuration(room.player(0));
  // Cleared after the wiring, so the fault arises in the frame update and not during setup.
  d.videoPlayer = nullptr;
  h.clearLogs();
  const double before = room.player(0).time();
  h.frame();
  EXPECT_TRUE(h.loggedContaining("Duration on 'Times': every frame: field 'videoPlayer' is empty"));
  EXPECT_GT(room.player(0).time(), before);  // the rest of the frame ran
}

}  // namespace
}  // namespace daily
