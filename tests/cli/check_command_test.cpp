// `playnest check`: every bundled scene file builds, and each refused file
// fails the run with its reason while the others are still checked.
#include "cli/check_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the command in-process and returns its exit code. The list starts with the first real
// argument, with no program name in front. args is taken by value because argv points into its
// strings, which must stay in place until runCheck returns.
int check(std::vector<std::string> args, std::string& out) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  int rc = cli::runCheck(static_cast<int>(argv.size()), argv.data());
  out = testing::internal::GetCapturedStdout();
  return rc;
}

TEST(CheckCommand, EveryBundledSceneFilePasses) {
  clitest::prepareRegistry();
  std::vector<std::string> args;
  for (const fs::path& folder : clitest::bundledAssets()) args.insert(args.end(), {"--assets", folder.string()});
  std::string out;

  int rc = check(args, out);

  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
  // Shows that files were really checked, as a run over nothing could pass the two lines above.
  EXPECT_NE(out.find("ok   MenuScene.json"), std::string::npos) << out;
}

TEST(CheckCommand, EachRefusedFileIsNamedAndFailsTheRun) {
  struct Case {
    const char* file;
    const char* content;
    bool refused;
  };
  // Cut.json breaks off inside its list, so it fails as JSON, while UnknownClass.json is valid
  // JSON that fails over its component's type.
  const Case cases[] = {
      {"Empty.json", R"({"objects": []})", false},
      {"UnknownClass.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchClass"}]}]})", true},
      {"Cut.json", R"({"objects": [)", true},
  };
  clitest::prepareRegistry();
  fs::path folder = harness::makeTempFolder("playnest-check");
  std::vector<std::string> args{"--assets", folder.string()};
  for (const Case& c : cases) {
    std::ofstream(folder / c.file) << c.content;
    args.push_back((folder / c.file).string());
  }
  std::string out;

  int rc = check(args, out);

  EXPECT_EQ(rc, 1) << out;
  EXPECT_NE(out.find("3 scene files, 2 refused"), std::string::npos) << out;
  for (const Case& c : cases) {
    std::string okLine = std::string("ok   ") + c.file;
    bool failNamed = false;
    // Takes each FAIL up to the end of its line and looks for the file name there, leaving the
    // wording of the reason open. On a last line without a line break find gives npos, and substr
    // then stops at the end of the text.
    for (std::size_t at = out.find("FAIL"); at != std::string::npos; at = out.find("FAIL", at + 1))
      failNamed |= out.substr(at, out.find('\n', at) - at).find(c.file) != std::string::npos;
    EXPECT_EQ(out.find(okLine) == std::string::npos, c.refused) << c.file << "\n" << out;
    EXPECT_EQ(failNamed, c.refused) << c.file << "\n" << out;
  }
  fs::remove_all(folder);
}

TEST(CheckCommand, BadBodyValuesAreRefusedWithTheObjectAndTheKey) {
  struct Case {
    const char* file;
    const char* content;
    const char* reason;
  };
  // 1e39 is a valid JSON number and fits a double but not a float, whose largest value is about
  // 3.4e38, so it has to be refused rather than turned into infinity.
  const Case cases[] = {
      {"Dense.json",
       R"({"objects": [{"name": "Puck", "components": [{"type": "CircleCollider"}, {"type": "RigidBody", "density": -1}]}]})",
       "Dense.json: object 'Puck': RigidBody key 'density': must be 0 or more (got -1)"},
      {"Bouncy.json",
       R"({"objects": [{"name": "Ball", "components": [{"type": "RigidBody", "restitution": 2}]}]})",
       "Bouncy.json: object 'Ball': RigidBody key 'restitution': must lie between 0 and 1 (got 2)"},
      {"Far.json", R"({"objects": [{"name": "Pin", "position": [1e39, 0], "components": [{"type": "RigidBody"}]}]})",
       "Far.json: object 'Pin': key 'position': number out of range"},
  };
  clitest::prepareRegistry();
  fs::path folder = harness::makeTempFolder("playnest-check-bodies");
  std::vector<std::string> args{"--assets", folder.string()};
  for (const Case& c : cases) {
    std::ofstream(folder / c.file) << c.content;
    args.push_back((folder / c.file).string());
  }
  std::string out;

  int rc = check(args, out);

  EXPECT_EQ(rc, 1) << out;
  for (const Case& c : cases) EXPECT_NE(out.find(std::string("FAIL ") + c.reason), std::string::npos) << c.file << "\n" << out;
  fs::remove_all(folder);
}

TEST(CheckCommand, AnUnknownFlagIsRefusedNotTakenForAFile) {
  clitest::prepareRegistry();
  std::string out;
  // check captures stdout itself; stderr is a separate capture, so both can run at once.
  testing::internal::CaptureStderr();

  int rc = check({"--asets", "assets"}, out);

  std::string err = testing::internal::GetCapturedStderr();
  // 2 marks a wrong command line, against 1 for a run that refused files.
  EXPECT_EQ(rc, 2) << out;
  EXPECT_NE(err.find("check: unknown flag '--asets'"), std::string::npos) << err;
  EXPECT_EQ(out.find("--asets"), std::string::npos) << out;
}

}  // namespace
