// `playnest progress`: one child's figures saved as CSV and PNG into a folder.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "cli/progress_command.h"
#include "engine/storage/preferences.h"
#include "harness/harness.h"
#include "platform/children.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary root with a data folder, a fake home with Downloads, and
// streams that collect what the command prints.
class ProgressCommandTest : public ::testing::Test {
 protected:
  fs::path root = harness::makeTempFolder("playnest-progress-command");
  // Members are initialised in the order they are declared, so root has to stay above these two
  // paths.
  fs::path data = root / "data", downloads = root / "home" / "Downloads";
  std::ostringstream out, err;
  // The two children get different figures, three Math visits for child 1 and eight Play House
  // visits for child 2, so a mix-up between them shows in the table.
  void SetUp() override {
    fs::create_directories(downloads);
    platform::Children children(data);
    engine::Preferences(children.folder(1) / "preferences.json").setInt("mathcount", 3);
    engine::Preferences(children.folder(2) / "preferences.json").setInt("PlayHouse", 8);
  }
  void TearDown() override { fs::remove_all(root); }
  // Runs the command in-process with an environment that holds nothing but HOME, so the default
  // destination is Downloads under root and not the real user's. Other names give nullptr, as
  // getenv does. The lambda holds its own copy of the map, which keeps the returned pointers valid
  // for as long as the lambda lives.
  int run(std::vector<std::string> args) {
    std::map<std::string, std::string> env{{"HOME", (root / "home").string()}};
    return cli::runProgress(args, [env](const char* n) -> const char* {
      auto it = env.find(n);
      return it == env.end() ? nullptr : it->second.c_str();
    }, out, err);
  }
  // A file that cannot be opened reads as an empty string, so a search for expected text in it
  // fails.
  std::string read(const fs::path& f) {
    std::ifstream in(f);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(ProgressCommandTest, SavesTheChosenChildsFiguresIntoDownloads) {
  ASSERT_EQ(run({"--data-dir", data.string(), "--child", "2"}), 0) << err.str();
  const fs::path csv = downloads / "playnest-progress-dog.csv";
  EXPECT_EQ(out.str(), "the dog\n" + csv.string() + "\n" + (downloads / "playnest-progress-dog.png").string() + "\n");
  EXPECT_NE(read(csv).find("visits,Play House,8\n"), std::string::npos) << read(csv);
  // This absence means something only because the line above has shown that the table was written.
  EXPECT_EQ(read(csv).find("visits,Math"), std::string::npos) << "the first child's visits are not the second's";
}

TEST_F(ProgressCommandTest, ANamedChildIsNamedInTheOutputAndTheTableButNotTheFileNames) {
  ASSERT_TRUE(platform::Children(data).rename(2, "Mia"));

  ASSERT_EQ(run({"--data-dir", data.string(), "--child", "2"}), 0) << err.str();

  const fs::path csv = downloads / "playnest-progress-dog.csv";
  EXPECT_EQ(out.str(), "Mia, the dog\n" + csv.string() + "\n" + (downloads / "playnest-progress-dog.png").string() + "\n");
  // Both rows are searched for as one string, so their order and adjacency are checked too.
  EXPECT_NE(read(csv).find("child,dog,0\nname,Mia,0\n"), std::string::npos) << read(csv);
}

TEST_F(ProgressCommandTest, TheChildWhoPlayedLastByDefaultAndAnotherFolderOnRequest) {
  const fs::path elsewhere = root / "print";
  fs::create_directories(elsewhere);
  // With no --child the command settles on child 1 here, whose table is the cat's.
  ASSERT_EQ(run({"--data-dir", data.string(), "--to", elsewhere.string()}), 0) << err.str();
  EXPECT_NE(read(elsewhere / "playnest-progress-cat.csv").find("visits,Math,3\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(downloads / "playnest-progress-cat.csv"));
}

TEST_F(ProgressCommandTest, WrongArgumentsAndMissingFoldersSayWhy) {
  struct Row {
    std::vector<std::string> args;
    int rc;
    const char* says;
  };
  // Code 2 goes with arguments that are wrong in themselves, code 1 with folders that do not
  // exist. "../2" ends in a valid number but must not be taken for child 2.
  const std::vector<Row> rows{
      {{"--child", "5"}, 2, "--child takes 1 to 4"},
      {{"--child", "../2"}, 2, "--child takes 1 to 4"},
      {{"--to"}, 2, "--to needs a value"},
      {{"--colour", "red"}, 2, "unknown argument"},
      {{"--data-dir", (root / "none").string()}, 1, "no data folder"},
      {{"--data-dir", data.string(), "--to", (root / "none").string()}, 1, "is not a folder"},
  };
  for (const auto& row : rows) {
    // The stream gathers text across runs. Without this reset the message of the first --child row
    // would satisfy the second.
    err.str("");
    EXPECT_EQ(run(row.args), row.rc) << row.says;
    EXPECT_NE(err.str().find(row.says), std::string::npos) << err.str();
  }
  // A refused folder must not be created on the way to the refusal.
  EXPECT_FALSE(fs::exists(root / "none"));
}

}  // namespace
