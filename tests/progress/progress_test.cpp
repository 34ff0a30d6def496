// The progress figures of one child, from a store filled the way play fills
// it; the CSV and the picture made of them; saving both into a folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/storage/preferences.h"
#include "harness/harness.h"
#include "test_day.h"
#include "levels/answers.h"
#include "levels/level_track.h"
#include "platform/play_time.h"
#include "progress/progress_export.h"
#include "progress/progress_figures.h"
#include "progress/progress_picture.h"

namespace {

namespace fs = std::filesystem;
using progresstest::kDay;
using progresstest::noon;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProgressTest : public ::testing::Test {
 protected:
  fs::path folder = harness::makeTempFolder("playnest-progress");
  engine::Preferences prefs{folder / "preferences.json"};
  void TearDown() override { fs::remove_all(folder); }

  // Two weeks of a child's play: visits, minutes, math rounds, letters found, a level gained.
  void play() {
    std::time_t now = noon() - 3 * kDay;
    platform::PlayTime clock([&now] { return now; });
    for (int s = 0; s < 20 * 60; ++s) clock.add(prefs, 1);
    now = noon();
    for (int s = 0; s < 7 * 60; ++s) clock.add(prefs, 1);
    clock.flush(prefs);
    prefs.setInt("mathcount", 6);
    prefs.setInt("PlayHouse", 9);
    prefs.setInt("paintcount", 7);
    levels::mathRound(prefs, "plus", 10, 9);
    levels::mathRound(prefs, "plus", 10, 6);
    levels::mathRound(prefs, "minus", 10, 3);
    levels::starsEarned(prefs, 3);
    levels::starsEarned(prefs, 2);
    levels::starsEarned(prefs, 1);
    for (int letter : {0, 1, 2, 25}) levels::letterRightFirstTime(prefs, letter);
    for (int n : {3, 7, 20, 21, -1}) levels::numberRightFirstTime(prefs, n);
    levels::LevelTrack math(prefs, *levels::ladder("math"));
    math.roundEnded(levels::Outcome::Success);
    math.roundEnded(levels::Outcome::Success);
    levels::LevelTrack(prefs, *levels::ladder("slidingpuzzle")).fix(2);
  }
};

TEST_F(ProgressTest, TheFiguresOfTwoWeeksOfPlay) {
  play();
  const progress::Figures f = progress::figuresOf(prefs, noon());

  std::vector<int> minutes(14, 0);
  minutes[10] = 20;
  minutes[13] = 7;
  EXPECT_EQ(f.minutesPerDay, minutes);
  ASSERT_EQ(f.mostPlayed.size(), 3u);
  EXPECT_EQ(f.mostPlayed[0].name, "Play House");
  EXPECT_EQ(f.mostPlayed[0].visits, 9);
  EXPECT_EQ(f.mostPlayed[1].name, "Painting");
  EXPECT_EQ(f.mostPlayed[1].visits, 7);
  EXPECT_EQ(f.mostPlayed[2].name, "Math");
  EXPECT_EQ(f.stars, 6);
  ASSERT_EQ(f.letters.size(), 26u);
  EXPECT_EQ(std::count(f.letters.begin(), f.letters.end(), true), 4);
  EXPECT_TRUE(f.letters[25]);
  ASSERT_EQ(f.numbers.size(), 21u);
  EXPECT_EQ(std::count(f.numbers.begin(), f.numbers.end(), true), 3) << "21 and -1 are off the grid";
  EXPECT_FALSE(prefs.hasKey("right_number_21") || prefs.hasKey("right_number_-1"))
      << "nor do they take room in the store";
  ASSERT_EQ(f.math.size(), 2u);
  EXPECT_EQ(f.math[0].name, "plus");
  EXPECT_EQ(f.math[0].asked, 20);
  EXPECT_EQ(f.math[0].right, 15);
  EXPECT_EQ(f.math[1].name, "minus");
  EXPECT_EQ(f.math[1].right, 3);
  ASSERT_EQ(f.levels.size(), levels::ladders().size());
  for (const auto& l : f.levels) {
    if (l.title == "Math") EXPECT_EQ(l.level, 2);
    if (l.title == "Sliding puzzle") {
      EXPECT_EQ(l.level, 2);
      EXPECT_TRUE(l.fixed);
    }
  }
}

TEST_F(ProgressTest, TheCsvHasALinePerFigure) {
  play();
  const std::string csv = progress::csvOf(progress::figuresOf(prefs, noon()), "cat", noon());
  for (const char* line : {"section,name,value,of\n", "child,cat,0\n", "minutes,20270102,20\n", "minutes,20270105,7\n",
                           "minutes,20261223,0\n", "visits,Play House,9\n", "stars,earned,6\n", "letter,Z,1\n",
                           "letter,D,0\n", "number,20,1\n", "math,plus,15,20\n", "math,minus,3,10\n",
                           "level,Math,2,3\n", "level fixed,Sliding puzzle,2,2\n"})
    EXPECT_NE(csv.find(line), std::string::npos) << line << "in\n" << csv;
}

// The picture's colours at chosen places, y counted from the top as it is read.
engine::Color32 at(const engine::Texture& t, int x, int top) { return t.getPixel(x, t.height() - 1 - top); }

TEST_F(ProgressTest, ThePictureShowsBarsAsTallAsTheMinutesAndTheGridFilled) {
  play();
  const engine::Texture p = progress::pictureOf(progress::figuresOf(prefs, noon()), "cat");
  ASSERT_EQ(p.width(), progress::kPictureWidth);
  const engine::Color32 paper = at(p, 2, 2);
  // Day 11 of 14 had 20 minutes: its bar (the 30-minute scale) reaches two thirds of 210 pixels up.
  const int barX = 40 + 6 + 10 * 40 + 15, floor = 80 + 280;
  EXPECT_NE(at(p, barX, floor - 2), paper);
  EXPECT_NE(at(p, barX, floor - 135), paper);
  EXPECT_EQ(at(p, barX, floor - 150), paper);
  EXPECT_EQ(at(p, barX - 40, floor - 2), paper) << "a day without play has no bar";
  // The grid: A is green, D is not.
  const engine::Color32 a = at(p, 40 + 2, 410 + 36 + 2), d = at(p, 40 + 3 * 44 + 2, 410 + 36 + 2);
  EXPECT_GT(a.g, a.r);
  EXPECT_NE(a, d);
  EXPECT_NE(d, paper);
}

TEST_F(ProgressTest, SavedIntoTheChosenFolderAndNowhereElse) {
  play();
  const fs::path out = folder / "Downloads";
  fs::create_directories(out);
  const progress::Figures f = progress::figuresOf(prefs, noon());

  progress::Exported e = progress::exportProgress(out, "cat", f, noon());

  ASSERT_TRUE(e.ok()) << e.error;
  EXPECT_EQ(e.csv, out / "playnest-progress-cat.csv");
  EXPECT_EQ(e.png, out / "playnest-progress-cat.png");
  EXPECT_EQ(contents(e.csv), progress::csvOf(f, "cat", noon()));
  EXPECT_EQ(contents(e.png).substr(1, 3), "PNG");
}

TEST_F(ProgressTest, AFolderThatIsNotOneOrAPlantedLinkIsNeverWrittenThrough) {
  const progress::Figures f = progress::figuresOf(prefs, noon());
  const fs::path relative = fs::relative(folder);
  ASSERT_TRUE(fs::is_directory(relative));
  for (const fs::path& bad : {relative, folder / "missing", folder / "preferences.json"})
    EXPECT_FALSE(progress::exportProgress(bad, "cat", f, noon()).ok()) << bad;
  EXPECT_FALSE(fs::exists(folder / "playnest-progress-cat.csv")) << "a relative folder is refused, even one that exists";
  // The animal never makes a path: only its letters are kept.
  progress::Exported odd = progress::exportProgress(folder, "../../cat", f, noon());
  ASSERT_TRUE(odd.ok());
  EXPECT_EQ(odd.csv.parent_path(), folder);
  // A link planted at the file's name is replaced, its target left alone.
  const fs::path target = folder / "precious.txt";
  std::ofstream(target) << "keep";
  fs::remove(folder / "playnest-progress-cat.csv");
  fs::create_symlink(target, folder / "playnest-progress-cat.csv");
  ASSERT_TRUE(progress::exportProgress(folder, "cat", f, noon()).ok());
  EXPECT_EQ(contents(target), "keep");
  EXPECT_FALSE(fs::is_symlink(folder / "playnest-progress-cat.csv"));
}

TEST(ProgressPicture, EveryFamilysLevelRowFitsInThePicture) {
  for (std::size_t row = 0; row < levels::ladders().size(); ++row) {
    const progress::PictureRect r = progress::levelControlIn(row);
    EXPECT_LE(r.top + r.height, progress::kPictureHeight) << levels::ladders()[row].family;
  }
}

TEST(ProgressFolder, DownloadsByDefault) {
  auto env = [](std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> const char* {
      auto it = vars.find(name);
      return it == vars.end() ? nullptr : it->second.c_str();
    };
  };
  EXPECT_EQ(progress::defaultExportFolder(env({{"HOME", "/home/ann"}})), fs::path("/home/ann/Downloads"));
  EXPECT_EQ(progress::defaultExportFolder(env({{"HOME", "/home/ann"}, {"XDG_DOWNLOAD_DIR", "/data/dl"}})),
            fs::path("/data/dl"));
  EXPECT_EQ(progress::defaultExportFolder(env({{"HOME", "/home/ann"}, {"XDG_DOWNLOAD_DIR", "rel"}})),
            fs::path("/home/ann/Downloads"));
  EXPECT_EQ(progress::defaultExportFolder(env({})), fs::path());
}

}  // namespace
