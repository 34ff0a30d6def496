// Runs every replay script in this folder on the runtime's own test scenes and
// compares its trace with the expected .trace file beside it. Set
// PLAYNEST_UPDATE_TRACES=1 to write the traces afresh after a deliberate change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "harness/harness.h"
#include "cli/replay_command.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, TraceMatchesTheExpectedOne) {
  fs::path script = fs::path(PLAYNEST_SCENARIOS) / (GetParam() + ".json");
  fs::path expectedFile = fs::path(PLAYNEST_SCENARIOS) / (GetParam() + ".trace");
  fs::path data = harness::makeTempFolder("playnest-scenario");
  std::ifstream in(script);
  auto j = nlohmann::json::parse(in);
  std::ostringstream out;

  cli::replay(j, {PLAYNEST_TEST_ASSETS}, data, out);
  fs::remove_all(data);

  if (const char* u = std::getenv("PLAYNEST_UPDATE_TRACES"); u && std::string(u) == "1") {
    std::ofstream(expectedFile) << out.str();
    GTEST_SKIP() << "trace written to " << expectedFile;
  }
  std::ifstream e(expectedFile);
  ASSERT_TRUE(e) << "no expected trace " << expectedFile << " (run with PLAYNEST_UPDATE_TRACES=1 once)";
  std::stringstream expected;
  expected << e.rdbuf();
  auto want = lines(expected.str()), got = lines(out.str());
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    std::string w = i < want.size() ? want[i] : "(nothing)", g = i < got.size() ? got[i] : "(nothing)";
    ASSERT_EQ(w, g) << "line " << i + 1 << " of " << GetParam();
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, ::testing::Values("button_beep", "tiny_hub"));

}  // namespace
