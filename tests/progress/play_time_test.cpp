// Minutes of play per day: gathered in memory, written by the half minute,
// kept per day and per child's store.
#include <gtest/gtest.h>

#include "engine/storage/preferences.h"
#include "harness/harness.h"
#include "test_day.h"
#include "platform/play_time.h"

namespace {

using progresstest::kDay;
using progresstest::noon;

class PlayTimeTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so the folder must stay above the
  // store whose path is built from it.
  std::filesystem::path folder = harness::makeTempFolder("playnest-playtime");
  engine::Preferences prefs{folder / "preferences.json"};
  std::time_t now = noon();
  // The clock reads `now` through `this` at each call, so a test moves to another day just by
  // assigning `now`.
  platform::PlayTime clock{[this] { return now; }};
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Feeds time in half-second frames, as a running game would: play(29) makes 58 calls.
  void play(double seconds) {
    for (double t = 0; t < seconds; t += 0.5) clock.add(prefs, 0.5);
  }
};

TEST_F(PlayTimeTest, SecondsGatherAndReachTheStoreByTheHalfMinute) {
  EXPECT_EQ(platform::PlayTime::dayKey(now), "played_20270105");
  play(29);
  EXPECT_EQ(prefs.getInt("played_20270105"), 0) << "not yet half a minute";
  // The thirtieth second brings the gathered time to the half minute, and it is stored without a
  // flush.
  play(1);
  EXPECT_EQ(prefs.getInt("played_20270105"), 30);
  play(10);
  // The last 10 seconds are short of another half minute, so only the flush brings the stored
  // value from 30 to 40.
  clock.flush(prefs);
  EXPECT_EQ(prefs.getInt("played_20270105"), 40);
}

TEST_F(PlayTimeTest, EachDayHasItsMinutesAndTheLastTwoWeeksReadOldestFirst) {
  now = noon() - 13 * kDay;
  play(5 * 60);
  now = noon() - kDay;
  // 740 seconds is 12 minutes and 20 seconds, which must read as 12 whole minutes.
  play(12 * 60 + 20);
  now = noon();
  play(3 * 60);
  clock.flush(prefs);
  // Index 0 is 13 days ago and index 13 is today, so yesterday's play lands at 12.
  std::vector<int> expected(14, 0);
  expected[0] = 5;
  expected[12] = 12;
  expected[13] = 3;
  EXPECT_EQ(platform::PlayTime::minutesPerDay(prefs, noon(), 14), expected);
}

TEST_F(PlayTimeTest, AnotherChildsStoreStartsAGatheringOfItsOwn) {
  engine::Preferences other(folder / "other.json");
  play(20);
  // If the first store's 20 seconds carried over, this store would end at 60 rather than 40.
  clock.add(other, 20);
  clock.add(other, 20);
  EXPECT_EQ(other.getInt("played_20270105"), 40);
  clock.flush(prefs);
  EXPECT_EQ(prefs.getInt("played_20270105"), 0) << "the first child's seconds were not the second's";
}

TEST_F(PlayTimeTest, NonsenseFrameTimesCountForNothing) {
  for (double s : {-5.0, 0.0, 1e9, std::numeric_limits<double>::quiet_NaN()}) clock.add(prefs, s);
  clock.flush(prefs);
  // Asks for the key rather than its value, because a stored zero would read the same as no entry.
  EXPECT_FALSE(prefs.hasKey("played_20270105"));
}

}  // namespace
