// Runs every replay script in this folder on the runtime's own test scenes
// (tests/assets) and the scenario fixtures (assets/ here) and compares its
// trace with the expected .trace file beside it; a script that must stop
// has its expected message in a .error file. Set PLAYNEST_UPDATE_TRACES=1 to
// write the traces afresh after a deliberate change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "cli/replay_command.h"
#include "harness/harness.h"
#include "replay_probe.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, TraceMatchesTheExpectedOne) {
  // The time script answers in local time; one zone for every machine.
  setenv("TZ", "UTC", 1);
  tzset();
  scenarios::registerReplayProbe();
  fs::path dir(PLAYNEST_SCENARIOS);
  fs::path expectedFile = dir / (GetParam() + ".trace"), errorFile = dir / (GetParam() + ".error");
  fs::path data = harness::makeTempFolder("playnest-scenario");
  cli::ParsedReplayScript parsed = cli::parseReplayScript(readFile(dir / (GetParam() + ".json")));
  ASSERT_TRUE(parsed.script) << parsed.error;
  std::ostringstream out;
  std::string error;

  try {
    cli::replay(*parsed.script, cli::ReplayOptions{{dir / "assets", PLAYNEST_TEST_ASSETS}, data, dir}, out);
  } catch (const std::invalid_argument& e) {
    error = e.what();
  }
  fs::remove_all(data);

  if (const char* u = std::getenv("PLAYNEST_UPDATE_TRACES"); u && std::string(u) == "1") {
    std::ofstream(expectedFile) << out.str();
    if (!error.empty()) std::ofstream(errorFile) << error << "\n";
    GTEST_SKIP() << "trace written to " << expectedFile;
  }
  ASSERT_TRUE(fs::exists(expectedFile)) << "no expected trace " << expectedFile << " (run with PLAYNEST_UPDATE_TRACES=1 once)";
  auto want = lines(readFile(expectedFile)), got = lines(out.str());
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    std::string w = i < want.size() ? want[i] : "(nothing)", g = i < got.size() ? got[i] : "(nothing)";
    ASSERT_EQ(w, g) << "line " << i + 1 << " of " << GetParam();
  }
  std::string wantError = fs::exists(errorFile) ? lines(readFile(errorFile)).at(0) : "";
  EXPECT_EQ(wantError, error) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario,
                         ::testing::Values("button_beep", "tiny_hub", "launch_intent", "stored_data", "push_front",
                                           "push_background", "push_without_scene", "ads_interstitial",
                                           "ads_rewarded", "ads_test_device", "review_success", "review_failure", "inspect_fields",
                                           "full_state", "sibling_index", "watch_events", "class_statics",
                                           "clock", "child_switch"));

}  // namespace
