// The progress figures of one child, from a store filled the way play fills
// it; the CSV and the picture made of them; saving both into a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/storage/preferences.h"
#include "harness/harness.h"
#include "test_day.h"
#include "levels/answers.h"
#include "levels/level_track.h"
#include "minigames/painting/png_file.h"
#include "platform/play_time.h"
#include "progress/progress_export.h"
#include "progress/progress_figures.h"
#include "progress/progress_picture.h"

namespace {

namespace fs = std::filesystem;
using progresstest::kDay;
using progresstest::noon;

// Reads a whole file as bytes. Binary mode keeps line ends and PNG data unchanged, so the result
// can be compared exactly with what was encoded in memory.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test an empty store in a folder of its own. Tests that need figures call play()
// first; the others start from a child with no history.
class ProgressTest : public ::testing::Test {
 protected:
  fs::path folder = harness::makeTempFolder("playnest-progress");
  engine::Preferences prefs{folder / "preferences.json"};
  void TearDown() override { fs::remove_all(folder); }

  // Two weeks of a child's play: visits, minutes, math rounds, letters found, a level gained.
  void play() {
    std::time_t now = noon() - 3 * kDay;
    // Captures `now` by reference, so assigning it below moves this same clock on to today.
    platform::PlayTime clock([&now] { return now; });
    // 1200 one-second steps make 20 minutes, three days ago: index 10 of the 14 days, since today
    // is 13.
    for (int s = 0; s < 20 * 60; ++s) clock.add(prefs, 1);
    now = noon();
    for (int s = 0; s < 7 * 60; ++s) clock.add(prefs, 1);
    clock.flush(prefs);
    // The three counters are set out of order on purpose for the figures test: 6, 9 and 7 must
    // come back as 9, 7, 6.
    prefs.setInt("mathcount", 6);
    prefs.setInt("PlayHouse", 9);
    prefs.setInt("paintcount", 7);
    // The arguments are topic, questions asked and questions right. The two plus rounds add up to
    // 15 right of 20, the minus round stays at 3 of 10.
    levels::mathRound(prefs, "plus", 10, 9);
    levels::mathRound(prefs, "plus", 10, 6);
    levels::mathRound(prefs, "minus", 10, 3);
    levels::starsEarned(prefs, 3);
    levels::starsEarned(prefs, 2);
    levels::starsEarned(prefs, 1);
    // Letters count from 0, so 25 is Z; four letters are marked in all.
    for (int letter : {0, 1, 2, 25}) levels::letterRightFirstTime(prefs, letter);
    // The number grid runs from 0 to 20, so 21 and -1 must be dropped and three numbers remain.
    for (int n : {3, 7, 20, 21, -1}) levels::numberRightFirstTime(prefs, n);
    levels::LevelTrack math(prefs, *levels::ladder("math"));
    // Two successful rounds in a row are what lifts math from level 1 to the level 2 that the
    // tests expect.
    math.roundEnded(levels::Outcome::Success);
    math.roundEnded(levels::Outcome::Success);
    // Reaches level 2 by fixing it rather than by play, so the figures have one level of each kind
    // to tell apart.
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
  // Checks the store as well as the figures, since a stray key would not show in a grid of 21
  // places.
  EXPECT_FALSE(prefs.hasKey("right_number_21") || prefs.hasKey("right_number_-1"))
      << "nor do they take room in the store";
  ASSERT_EQ(f.math.size(), 2u);
  EXPECT_EQ(f.math[0].name, "plus");
  EXPECT_EQ(f.math[0].asked, 20);
  EXPECT_EQ(f.math[0].right, 15);
  EXPECT_EQ(f.math[1].name, "minus");
  EXPECT_EQ(f.math[1].right, 3);
  ASSERT_EQ(f.levels.size(), levels::ladders().size());
  // Levels are looked up by title, so a reordering of the ladders does not disturb these checks.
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
  // Each expected line includes its line end, so "stars,earned,6" cannot be met by 60. Days are
  // written as yyyymmdd, and 20261223 is the oldest of the 14, thirteen days before 20270105,
  // present even with no minutes. Math lines give right before asked; level lines give the level
  // before the top one.
  for (const char* line : {"section,name,value,of\n", "child,cat,0\n", "minutes,20270102,20\n", "minutes,20270105,7\n",
                           "minutes,20261223,0\n", "visits,Play House,9\n", "stars,earned,6\n", "letter,Z,1\n",
                           "letter,D,0\n", "number,20,1\n", "math,plus,15,20\n", "math,minus,3,10\n",
                           "level,Math,2,3\n", "level fixed,Sliding puzzle,2,2\n"})
    EXPECT_NE(csv.find(line), std::string::npos) << line << "in\n" << csv;
}

// Quotes are expected around a comma, a double quote, either line-end character or a leading
// space, and an inner double quote is doubled. An apostrophe or an empty text leaves the field
// bare.
TEST(ProgressCsv, AFieldIsQuotedWhereItMustBe) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"Mia", "Mia"},
      {"O'Neil", "O'Neil"},
      {"", ""},
      {"Mia, Leo", "\"Mia, Leo\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"a\rb", "\"a\rb\""},
      {" Mia", "\" Mia\""},
  };
  for (const Case& c : cases) EXPECT_EQ(progress::csvField(c.text), c.field) << c.text;
}

TEST_F(ProgressTest, TheTableNamesANamedChildOnALineOfItsOwn) {
  play();
  const progress::Figures f = progress::figuresOf(prefs, noon());

  const std::string named = progress::csvOf(f, "cat", noon(), "Mia");
  // Holds both a comma and double quotes, so the name must be wrapped and its inner quotes doubled
  // to remain a single field.
  const std::string odd = progress::csvOf(f, "cat", noon(), "Mia, \"Leo\"");

  EXPECT_NE(named.find("child,cat,0\nname,Mia,0\n"), std::string::npos) << named;
  EXPECT_NE(odd.find("\nname,\"Mia, \"\"Leo\"\"\",0\n"), std::string::npos) << odd;
  // Without a name the line is left out altogether. The leading line end in the search keeps the
  // header's own "name" column from matching.
  EXPECT_EQ(progress::csvOf(f, "cat", noon()).find("\nname,"), std::string::npos);
}

// The picture's colours at chosen places, y counted from the top as it is read.
engine::Color32 at(const engine::Texture& t, int x, int top) { return t.getPixel(x, t.height() - 1 - top); }

TEST_F(ProgressTest, ThePictureShowsBarsAsTallAsTheMinutesAndTheGridFilled) {
  play();
  const engine::Texture p = progress::pictureOf(progress::figuresOf(prefs, noon()), "cat");
  ASSERT_EQ(p.width(), progress::kPictureWidth);
  // A pixel near the corner, outside any drawing, serves as the background colour for the
  // comparisons below.
  const engine::Color32 paper = at(p, 2, 2);
  // Day 11 of 14 had 20 minutes: its bar (the 30-minute scale) reaches two thirds of 210 pixels up.
  const int barX = 40 + 6 + 10 * 40 + 15, floor = 80 + 280;
  // The bar is 20/30 of 210, or 140 pixels high. Its foot is therefore filled, 135 pixels up is
  // still inside it and 150 is already paper.
  EXPECT_NE(at(p, barX, floor - 2), paper);
  EXPECT_NE(at(p, barX, floor - 135), paper);
  EXPECT_EQ(at(p, barX, floor - 150), paper);
  // Days are 40 pixels apart, so one step to the left is index 9, when nothing was played.
  EXPECT_EQ(at(p, barX - 40, floor - 2), paper) << "a day without play has no bar";
  // The grid: A is green, D is not.
  const engine::Color32 a = at(p, 40 + 2, 410 + 36 + 2), d = at(p, 40 + 3 * 44 + 2, 410 + 36 + 2);
  // Compares channels instead of an exact colour, so the shade may change as long as it stays
  // greener than red.
  EXPECT_GT(a.g, a.r);
  EXPECT_NE(a, d);
  // A letter not yet found is still drawn as a cell, in a colour that is neither the found one nor
  // the paper.
  EXPECT_NE(d, paper);
}

TEST_F(ProgressTest, SavedIntoTheChosenFolderAndNowhereElse) {
  play();
  const fs::path out = folder / "Downloads";
  // The folder has to exist beforehand, because the export refuses a missing one instead of
  // creating it.
  fs::create_directories(out);
  const progress::Figures f = progress::figuresOf(prefs, noon());

  progress::Exported e = progress::exportProgress(out, "cat", f, noon());

  ASSERT_TRUE(e.ok()) << e.error;
  EXPECT_EQ(e.csv, out / "playnest-progress-cat.csv");
  EXPECT_EQ(e.png, out / "playnest-progress-cat.png");
  EXPECT_EQ(contents(e.csv), progress::csvOf(f, "cat", noon()));
  // The first byte of a PNG file is not a letter; the three characters after it spell the format's
  // name.
  EXPECT_EQ(contents(e.png).substr(1, 3), "PNG");
}

TEST_F(ProgressTest, ANamedChildsFilesKeepTheAnimalsNameAndHoldTheChilds) {
  play();
  const fs::path out = folder / "Downloads";
  fs::create_directories(out);
  const progress::Figures f = progress::figuresOf(prefs, noon());

  progress::Exported e = progress::exportProgress(out, "cat", f, noon(), "Mia");

  ASSERT_TRUE(e.ok()) << e.error;
  EXPECT_EQ(e.csv, out / "playnest-progress-cat.csv");
  EXPECT_EQ(e.png, out / "playnest-progress-cat.png");
  EXPECT_NE(contents(e.csv).find("\nname,Mia,0\n"), std::string::npos);
  // Comparing encoded bytes shows that the saved picture was drawn with the name in its heading,
  // while the file name still carries only the animal. The comparison needs the encoder to give
  // the same bytes for the same picture.
  EXPECT_EQ(contents(e.png), minigames::encodePng(progress::pictureOf(f, "Mia, the cat")));
  EXPECT_NE(contents(e.png), minigames::encodePng(progress::pictureOf(f, "the cat")));
  // Keeps a copy for looking at by eye when the variable is set; its folder must already exist, or
  // the copy throws and the test fails.
  if (const char* dir = std::getenv("PLAYNEST_SCREENSHOTS")) fs::copy_file(e.png, fs::path(dir) / "progress.png", fs::copy_options::overwrite_existing);
}

// The heading reads the name: the picture of a named child differs from an
// unnamed one's there and nowhere else.
TEST_F(ProgressTest, ThePicturesHeadingReadsTheName) {
  play();
  const progress::Figures f = progress::figuresOf(prefs, noon());

  const engine::Texture named = progress::pictureOf(f, "Maximilianne, the frog"), plain = progress::pictureOf(f, "the frog");

  int headingDiffers = 0, elsewhereDiffers = 0;
  // Compares the leftmost 660 columns only. Differences in the top 70 rows count as heading, all
  // others as a spill into the rest of the picture.
  for (int top = 0; top < progress::kPictureHeight; ++top)
    for (int x = 0; x < 660; ++x)
      if (at(named, x, top) != at(plain, x, top)) ++(top < 70 ? headingDiffers : elsewhereDiffers);
  // Asks for more than 100 differing pixels, so a few stray ones do not pass for a written name.
  EXPECT_GT(headingDiffers, 100);
  EXPECT_EQ(elsewhereDiffers, 0);
}

// Twelve families' levels and all nine math topics fit the picture without
// meeting: each level row's first step and each topic's bar shows at its place.
TEST(ProgressPicture, TwelveLevelRowsAndNineTopicsFit) {
  // Filled by hand instead of from a store, to reach the largest layout whatever ladders and
  // topics the game has. The lists have the sizes figuresOf gives: 14 days are replaced by
  // kDaysShown, with 26 letters and 21 numbers.
  progress::Figures f;
  f.minutesPerDay.assign(progress::kDaysShown, 0);
  f.letters.assign(26, false);
  f.numbers.assign(21, false);
  static const std::string titles[12] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
  for (const std::string& t : titles) f.levels.push_back({t, 1, 3, false});
  // All ten answers are right, so each bar is drawn at full length and the pixel sampled below
  // falls on its filled part.
  for (int t = 0; t < 9; ++t) f.math.push_back({"plus", 10, 10});

  const engine::Texture p = progress::pictureOf(f, "Mia, the cat");

  std::vector<progress::PictureRect> rows;
  for (std::size_t r = 0; r < progress::kMostLevelRows; ++r) {
    // Both functions take the number of rows along with the index, so the picture and the checks
    // must agree on 12 for the places to match.
    const progress::PictureRect row = progress::levelRowIn(r, 12), control = progress::levelControlIn(r, 12);
    EXPECT_TRUE(row.x >= 0 && row.top >= 0 && row.x + row.width <= progress::kPictureWidth &&
                row.top + row.height <= progress::kPictureHeight)
        << "row " << r;
    EXPECT_TRUE(control.x >= row.x && control.x + control.width <= row.x + row.width) << "row " << r;
    // Two rectangles meet when they overlap both across and down. The comparisons are strict, so
    // rows that merely share an edge pass. Each row is added only after this loop, otherwise it
    // would meet itself.
    for (const progress::PictureRect& o : rows)
      EXPECT_FALSE(row.x < o.x + o.width && o.x < row.x + row.width && row.top < o.top + o.height && o.top < row.top + row.height)
          << "row " << r << " meets another";
    rows.push_back(row);
    // Samples 298 pixels right and 16 down from the row's corner, where its first step is
    // expected. With level 1 that step is filled, and more blue than green tells it from the
    // paper.
    const engine::Color32 step = at(p, row.x + 298, row.top + 4 + 12);
    EXPECT_GT(step.b, step.g) << "row " << r << "'s first step is drawn purple";
  }
  // The last topic's bar is above the first level row of its column.
  const engine::Color32 lastBar = at(p, 680 + 130, 410 + 40 + 8 * 27 + 10);
  EXPECT_GT(lastBar.g, lastBar.r);
  // Half of kMostLevelRows is the index of the first row in the second column. The last bar ends
  // at 688, and more than 40 pixels must remain between it and that row.
  EXPECT_LT(410 + 40 + 8 * 27 + 22, progress::levelRowIn(progress::kMostLevelRows / 2, 12).top - 40);
}

TEST_F(ProgressTest, AFolderThatIsNotOneOrAPlantedLinkIsNeverWrittenThrough) {
  const progress::Figures f = progress::figuresOf(prefs, noon());
  const fs::path relative = fs::relative(folder);
  // Makes sure the relative path does lead to a real folder, so that its refusal below can only
  // come from its being relative.
  ASSERT_TRUE(fs::is_directory(relative));
  // Three kinds of unusable target: a relative path, a folder that does not exist and an ordinary
  // file.
  for (const fs::path& bad : {relative, folder / "missing", folder / "preferences.json"})
    EXPECT_FALSE(progress::exportProgress(bad, "cat", f, noon()).ok()) << bad;
  EXPECT_FALSE(fs::exists(folder / "playnest-progress-cat.csv")) << "a relative folder is refused, even one that exists";
  // The animal never makes a path: only its letters are kept.
  progress::Exported odd = progress::exportProgress(folder, "../../cat", f, noon());
  ASSERT_TRUE(odd.ok());
  // With dots and slashes dropped from the animal, "../../cat" becomes "cat" and the file stays
  // directly in the folder.
  EXPECT_EQ(odd.csv.parent_path(), folder);
  // A link planted at the file's name is replaced, its target left alone.
  const fs::path target = folder / "precious.txt";
  std::ofstream(target) << "keep";
  // The export just above wrote a file of this name, and creating a link fails while the name is
  // taken.
  fs::remove(folder / "playnest-progress-cat.csv");
  fs::create_symlink(target, folder / "playnest-progress-cat.csv");
  ASSERT_TRUE(progress::exportProgress(folder, "cat", f, noon()).ok());
  // Both halves matter: the target keeps its text, and the name now belongs to a regular file
  // instead of the link.
  EXPECT_EQ(contents(target), "keep");
  EXPECT_FALSE(fs::is_symlink(folder / "playnest-progress-cat.csv"));
}

TEST(ProgressPicture, EveryFamilysLevelRowFitsInThePicture) {
  const std::size_t rows = levels::ladders().size();
  // Guards the loop: a new ladder beyond kMostLevelRows stops the test here, before a row is asked
  // for that the layout has no room for.
  ASSERT_LE(rows, progress::kMostLevelRows);
  for (std::size_t row = 0; row < rows; ++row) {
    const progress::PictureRect r = progress::levelControlIn(row, rows);
    EXPECT_LE(r.top + r.height, progress::kPictureHeight) << levels::ladders()[row].family;
  }
}

TEST(ProgressFolder, DownloadsByDefault) {
  // Stands in for getenv, giving a null pointer for an unset variable. The map is copied into the
  // returned function, so the character pointers stay valid for as long as that function lives.
  auto env = [](std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> const char* {
      auto it = vars.find(name);
      return it == vars.end() ? nullptr : it->second.c_str();
    };
  };
  EXPECT_EQ(progress::defaultExportFolder(env({{"HOME", "/home/ann"}})), fs::path("/home/ann/Downloads"));
  // An absolute XDG_DOWNLOAD_DIR wins over the home folder, while a relative one such as "rel" is
  // ignored in favour of Downloads under HOME.
  EXPECT_EQ(progress::defaultExportFolder(env({{"HOME", "/home/ann"}, {"XDG_DOWNLOAD_DIR", "/data/dl"}})),
            fs::path("/data/dl"));
  EXPECT_EQ(progress::defaultExportFolder(env({{"HOME", "/home/ann"}, {"XDG_DOWNLOAD_DIR", "rel"}})),
            fs::path("/home/ann/Downloads"));
  // With neither variable set the result is an empty path, not a guess at some folder.
  EXPECT_EQ(progress::defaultExportFolder(env({})), fs::path());
}

}  // namespace
