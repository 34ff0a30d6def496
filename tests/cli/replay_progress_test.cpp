// Levels and profiles through a replay of the shipped scenes: the second
// child plays two pair boards well, and the grown-ups' figures, read from the
// data folder the replay kept, show that child one level up and the first
// child untouched.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "cli/progress_command.h"
#include "cli/replay_command.h"
#include "cli_fixture.h"
#include "harness/harness.h"

namespace fs = std::filesystem;

namespace {

// Every pair of the colour board, each first pick given time to arm.
nlohmann::json aWellMadeBoard() {
  nlohmann::json steps = nlohmann::json::array();
  // Each pass adds four steps: the first pick of pair k, 0.6 s, the second pick with the same k,
  // 0.6 s. Matching arguments are what make every pair a right one. The whole board is 24 steps
  // and 7.2 s of replay time.
  for (int k = 0; k < 6; ++k) {
    steps.push_back({{"call", {{"object", "Canvas/ColourPairs/Game"}, {"component", "PairColors"},
                               {"op", "CheckColors"}, {"arg", k}}}});
    steps.push_back({{"advance", 0.6}});
    steps.push_back({{"call", {{"object", "Canvas/ColourPairs/Game"}, {"component", "PairColors"},
                               {"op", "CheckColorsSecond"}, {"arg", k}}}});
    steps.push_back({{"advance", 0.6}});
  }
  return steps;
}

// Opens the play zone scene afresh, so the steps of a second board meet newly loaded objects. The
// 3 s after the call leave time for the change of scene before the next step names an object in
// it.
nlohmann::json playZoneAgain() {
  return nlohmann::json::array({{{"call", {{"object", "Exit"}, {"component", "MenuManagerPlayZone"},
                                           {"op", "OpenDesiredSecene"}, {"arg", "PlayZoneScene"}}}},
                                {{"advance", 3}}});
}

// A file that cannot be opened reads as an empty string, with no error. A check that a line is
// absent therefore proves something only beside a check that another line is present.
std::string read(const fs::path& f) {
  std::ifstream in(f);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ReplayProgress, TwoWellMadePairBoardsByReplayShowTheSecondChildALevelUp) {
  clitest::prepareRegistry();
  const fs::path root = harness::makeTempFolder("playnest-replay-progress");
  const fs::path data = root / "data", print = root / "print";
  fs::create_directories(print);
  // The number given to Choose is not the one the progress command takes: 0 here is the child
  // whose figures are read below with `--child 2`.
  nlohmann::json steps = nlohmann::json::array({
      {{"call", {{"object", "Canvas/Child"}, {"component", "ChildChooser"}, {"op", "Open"}}}},
      {{"call", {{"object", "Canvas/Child"}, {"component", "ChildChooser"}, {"op", "Choose"}, {"arg", 0}}}},
      {{"advance", 0.05}},
      {{"call", {{"object", "Hub"}, {"component", "ManuManager"}, {"op", "AnimationNumber"}, {"arg", "PlayZone"}}}},
      {{"advance", 3}},
  });
  // The three parts are flattened into one list, because the steps of a script form a single
  // array. The order matters: the scene is opened again between the boards, not after them.
  for (const auto& part : {aWellMadeBoard(), playZoneAgain(), aWellMadeBoard()})
    for (const auto& step : part) steps.push_back(step);
  // The fixed seed keeps the run repeatable, and watching the audio is what the search for the
  // cheer in the trace relies on.
  const nlohmann::json script{{"scene", "MenuScene"}, {"seed", 3}, {"watch", {"audio"}}, {"steps", steps}};
  std::ostringstream trace;

  cli::replay(script, clitest::bundledAssets(), data, trace);

  const std::string t = trace.str();
  // The first and last match differ only when the text occurs at least twice. With no match both
  // searches give npos, which are equal, so a scene that was never opened fails here too.
  EXPECT_NE(t.find(R"("name":"PlayZoneScene","t")"), t.rfind(R"("name":"PlayZoneScene","t")")) << "opened twice";
  EXPECT_NE(t.find(R"({"clip":"fx_cheer","frame")"), std::string::npos) << "the level up cheers";
  std::ostringstream out, err;
  // Answers null for every variable, so settings on the machine running the test cannot change the
  // outcome.
  const auto noEnv = [](const char*) -> const char* { return nullptr; };
  ASSERT_EQ(cli::runProgress({"--data-dir", data.string(), "--child", "2", "--to", print.string()}, noEnv, out, err), 0)
      << err.str();
  ASSERT_EQ(cli::runProgress({"--data-dir", data.string(), "--child", "1", "--to", print.string()}, noEnv, out, err), 0)
      << err.str();
  const std::string dog = read(print / "playnest-progress-dog.csv"), cat = read(print / "playnest-progress-cat.csv");
  // The line breaks on both sides pin the whole line, so a longer last number such as 20 would not
  // match.
  EXPECT_NE(dog.find("\nlevel,Pairs,2,2\n"), std::string::npos) << dog;
  EXPECT_NE(dog.find("\nvisits,Play Zone,"), std::string::npos) << dog;
  EXPECT_NE(cat.find("\nlevel,Pairs,1,2\n"), std::string::npos) << cat;
  // An empty or missing report would pass this check, but the level line expected just above has
  // already ruled that out.
  EXPECT_EQ(cat.find("\nvisits,Play Zone,"), std::string::npos) << "the first child never played: " << cat;
  fs::remove_all(root);
}

}  // namespace
