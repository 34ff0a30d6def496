// A child's place on a ladder: runs of rounds move it, a fixed level holds
// it, and everything is kept in the child's preference store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/preferences.h"
#include "harness/harness.h"
#include "levels/level_track.h"

namespace {

using levels::Move;
using levels::Outcome;

constexpr Outcome S = Outcome::Success, M = Outcome::Miss, N = Outcome::Neither;

// A made-up ladder so the rule is tested, not today's numbers.
constexpr levels::Rung kRungs[] = {{1, "one", 1}, {2, "two", 2}, {3, "three", 3}};
constexpr levels::Ladder kLadder{"test", "Test", 2, 3, kRungs};

struct PlayRow {
  const char* name;
  std::vector<Outcome> rounds;
  int level;               // after the rounds
  std::vector<Move> moves;  // one per round
};

class LevelTrackTest : public ::testing::Test {
 protected:
  std::filesystem::path folder = harness::makeTempFolder("playnest-levels");
  engine::Preferences prefs{folder / "preferences.json"};
  void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(LevelTrackTest, RunsOfRoundsMoveTheLevel) {
  constexpr Move _ = Move::Stay, U = Move::Up, D = Move::Down;
  const std::vector<PlayRow> rows{
      {"a new child starts at level 1", {}, 1, {}},
      {"one success is not a run", {S}, 1, {_}},
      {"two successes in a row go up", {S, S}, 2, {_, U}},
      {"a miss breaks the run", {S, M, S}, 1, {_, _, _}},
      {"a round that is neither breaks it too", {S, N, S}, 1, {_, _, _}},
      {"the run starts again after a move", {S, S, S}, 2, {_, U, _}},
      {"the top is the top", {S, S, S, S, S, S}, 3, {_, U, _, U, _, _}},
      {"misses never go below level 1", {M, M, M, M}, 1, {_, _, _, _}},
      {"three misses in a row go down", {S, S, M, M, M}, 1, {_, U, _, _, D}},
      {"a success between misses saves the level", {S, S, M, M, S, M, M}, 2, {_, U, _, _, _, _, _}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    prefs.deleteAll();
    levels::LevelTrack track(prefs, kLadder);
    std::vector<Move> moves;
    for (Outcome o : row.rounds) moves.push_back(track.roundEnded(o));
    EXPECT_EQ(moves, row.moves);
    EXPECT_EQ(track.level(), row.level);
  }
}

TEST_F(LevelTrackTest, TheLevelIsKeptInTheStoreOnDisk) {
  {
    levels::LevelTrack track(prefs, kLadder);
    track.roundEnded(S);
    track.roundEnded(S);
  }
  engine::Preferences again(folder / "preferences.json");
  levels::LevelTrack track(again, kLadder);
  EXPECT_EQ(track.level(), 2);
  // The run so far is kept too: one more pair of successes goes up again.
  track.roundEnded(S);
  EXPECT_EQ(track.roundEnded(S), Move::Up);
}

TEST_F(LevelTrackTest, AFixedLevelHoldsWhateverIsPlayed) {
  levels::LevelTrack track(prefs, kLadder);
  track.fix(3);
  EXPECT_EQ(track.level(), 3);
  EXPECT_EQ(track.rung().change, "three");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(track.roundEnded(M), Move::Stay);
  EXPECT_EQ(track.level(), 3);
  EXPECT_EQ(track.reached(), 1);
  // Freed, the child's own level is back.
  track.fix(0);
  EXPECT_EQ(track.level(), 1);
  track.fix(40);
  EXPECT_EQ(track.level(), 3) << "a fixed level is held to the ladder";
}

TEST_F(LevelTrackTest, AStoreWithNonsenseIsHeldToTheLadder) {
  prefs.setInt("level_test", 1000);
  prefs.setInt("level_test_fixed", -5);
  levels::LevelTrack track(prefs, kLadder);
  EXPECT_EQ(track.level(), 3);
  prefs.setInt("level_test", -1000);
  EXPECT_EQ(track.level(), 1);
}

TEST_F(LevelTrackTest, ForgettingKeepsTheGrownUpsFixedLevel) {
  levels::LevelTrack track(prefs, kLadder);
  track.roundEnded(S);
  track.roundEnded(S);
  track.fix(3);
  track.forget();
  EXPECT_EQ(track.reached(), 1);
  EXPECT_EQ(track.level(), 3);
}

}  // namespace
