#include "cli/replay_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "harness/harness.h"

namespace fs = std::filesystem;

namespace {

TEST(ReplayScript, MalformedStepsAreRefusedWithAMessage) {
  fs::path data = harness::makeTempFolder("playnest-scenario");
  std::ostringstream out;
  for (const char* bad : {R"({"steps": []})", R"({"scene": "ButtonBeep", "steps": [{"fly": 1}]})",
                          R"({"scene": "ButtonBeep", "steps": [{"advance": -1}]})",
                          R"({"scene": "ButtonBeep", "steps": [{"tap": "here"}]})",
                          R"({"scene": "NoSuchScene"})"}) {
    EXPECT_THROW(cli::replay(nlohmann::json::parse(bad), {PLAYNEST_TEST_ASSETS}, data, out), std::exception) << bad;
  }
  fs::remove_all(data);
}

}  // namespace
