// The progress page's doings: the child it shows, levels fixed per family,
// start over for the child shown, and saving; the playing child's store is
// the game's own, the others' are their files.
#include <gtest/gtest.h>

#include "engine/storage/preferences.h"
#include "harness/harness.h"
#include "levels/level_track.h"
#include "platform/children.h"
#include "progress/progress_page.h"
#include "progress/progress_picture.h"
#include "test_day.h"

namespace {

namespace fs = std::filesystem;

// Sets up two children with different histories: child 1 plays and is held in memory by `playing`,
// child 3 exists only as a file. Each has one visit counter, so the figures tell at once whose
// store was read.
class ProgressPageTest : public ::testing::Test {
 protected:
  // Must stay first among the members: the children's data, the playing store and the downloads
  // folder all take their paths from it as they are initialised.
  fs::path root = harness::makeTempFolder("playnest-progress-page");
  platform::Children children{root / "data"};
  // The game's store of the child who plays (child 1).
  engine::Preferences playing{children.folder(1) / "preferences.json"};
  fs::path downloads = root / "Downloads";

  void SetUp() override {
    fs::create_directories(downloads);
    playing.setInt("mathcount", 4);
    // The store is a temporary, so the page can see this value only through the file it leaves
    // behind.
    engine::Preferences(children.folder(3) / "preferences.json").setInt("PlayHouse", 6);
  }
  void TearDown() override { fs::remove_all(root); }
  progress::ProgressPage page() {
    // Hands out `playing` by reference, so what the page changes for child 1 shows in the
    // fixture's own object without reloading. The clock is fixed at noon() to keep the figures
    // repeatable.
    return progress::ProgressPage(children, [this]() -> engine::Preferences& { return playing; }, downloads,
                                  [] { return progresstest::noon(); });
  }
  // Finds a family's index in the ladders, which is what cycleFixedLevel takes and what indexes
  // the levels in the figures. An unknown name throws instead of returning an index that would
  // quietly test another family.
  std::size_t family(std::string_view name) {
    for (std::size_t i = 0; i < levels::ladders().size(); ++i)
      if (levels::ladders()[i].family == name) return i;
    throw std::logic_error("no family");
  }
};

TEST_F(ProgressPageTest, ShowsThePlayingChildFirstAndAnyOtherOnRequest) {
  auto p = page();
  EXPECT_EQ(p.shown(), 1);
  ASSERT_EQ(p.figures().mostPlayed.size(), 1u);
  EXPECT_EQ(p.figures().mostPlayed[0].name, "Math");
  EXPECT_EQ(p.picture()->width(), progress::kPictureWidth);

  ASSERT_TRUE(p.show(3));
  ASSERT_EQ(p.figures().mostPlayed.size(), 1u);
  EXPECT_EQ(p.figures().mostPlayed[0].name, "Play House");
  // Refused numbers must leave the page on the child it already showed, which the next check of
  // shown() confirms.
  EXPECT_FALSE(p.show(0));
  EXPECT_FALSE(p.show(5));
  EXPECT_EQ(p.shown(), 3);
  EXPECT_EQ(children.current(), 1) << "looking is not switching";
}

TEST_F(ProgressPageTest, ALevelIsFixedRoundTheLadderAndFreedAgain) {
  auto p = page();
  const std::size_t math = family("math");
  const levels::Ladder& ladder = levels::ladders()[math];
  std::vector<int> fixed;
  // Runs top() + 1 times to go once round: with three levels the steps are 1, 2, 3 and then 0,
  // which stands for no fixed level.
  for (int i = 0; i <= ladder.top(); ++i) {
    p.cycleFixedLevel(math);
    fixed.push_back(levels::fixedLevelOf(playing, ladder));
  }
  EXPECT_EQ(fixed, (std::vector<int>{1, 2, 3, 0}));
  // The round above ended free, so two more steps fix level 2.
  p.cycleFixedLevel(math);
  p.cycleFixedLevel(math);
  EXPECT_EQ(p.figures().levels[math].level, 2);
  EXPECT_TRUE(p.figures().levels[math].fixed);
  // Another child's level is that child's.
  p.show(3);
  p.cycleFixedLevel(math);
  // A newly opened store reads the file, so this proves that the change for a child who is not
  // playing reached the disk. The playing child's level 2 must be unaffected.
  EXPECT_EQ(levels::fixedLevelOf(engine::Preferences(children.folder(3) / "preferences.json"), ladder), 1);
  EXPECT_EQ(levels::fixedLevelOf(playing, ladder), 2);
  // An index past the last ladder must be tolerated; the test passes here simply by returning from
  // the call.
  p.cycleFixedLevel(99);
}

TEST_F(ProgressPageTest, StartOverEmptiesOnlyTheChildShown) {
  auto p = page();
  p.show(3);
  p.startOver();
  EXPECT_TRUE(p.figures().mostPlayed.empty());
  // Reopened from disk, because child 3's emptied store has to be found in its file.
  EXPECT_EQ(engine::Preferences(children.folder(3) / "preferences.json").getInt("PlayHouse"), 0);
  EXPECT_EQ(playing.getInt("mathcount"), 4);

  p.show(1);
  p.startOver();
  EXPECT_EQ(playing.getInt("mathcount"), 0) << "the game's own store is emptied, not just its file";
  // No key at all may remain, which is stricter than counters reading zero.
  EXPECT_TRUE(playing.values().empty());
}

TEST_F(ProgressPageTest, SavesTheShownChildsFiguresUnderItsAnimal) {
  auto p = page();
  p.show(3);
  progress::Exported e = p.save();
  ASSERT_TRUE(e.ok()) << e.error;
  // The file is named after the shown child's animal, so lion here means child 3 was saved and not
  // the playing child.
  EXPECT_EQ(e.csv, downloads / "playnest-progress-lion.csv");
  EXPECT_TRUE(fs::exists(downloads / "playnest-progress-lion.png"));
}

}  // namespace
