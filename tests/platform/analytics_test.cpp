/*
 * Writes events through the two analytics classes and checks what comes out: JSON lines in a file
 * for one, a list in memory for the other. The file tests read analytics.jsonl back from disk
 * through lines(), so they see what was stored and not what the object remembers. The clock is
 * handed in as a function where a test needs exact times. Events are appended, so the fixture
 * clears its folder before and after each test; leftovers would upset the line counts.
 */
#include "platform/analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "log_capture.h"

namespace platform {
namespace {

class FileAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("playnest-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir, ec); }

  std::vector<nlohmann::json> lines() {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "data" / "analytics.jsonl");
    // parse throws on a malformed line, so a broken line fails the test instead of being skipped.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  static std::chrono::system_clock::time_point at(std::int64_t secondsSinceEpoch) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(secondsSinceEpoch));
  }

  std::filesystem::path dir;
  std::error_code ec;
};

TEST_F(FileAnalyticsTest, AppendsOneLinePerEventWithNameAndTimeOnly) {
  std::int64_t now = 1700000000;
  // The clock moves on by one second per call. The times :20 and :21 below therefore also show
  // that it is read once per event and not at construction.
  FileAnalytics analytics(dir / "data", [&] { return at(now++); });

  analytics.customEvent("Openairhockey4");
  analytics.customEvent("openPlayHouse1");
  // A second object on the same folder has to add to the file, not start it again.
  FileAnalytics again(dir / "data", [&] { return at(now); });
  again.customEvent("Openmail2");

  auto got = lines();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], (nlohmann::json{{"name", "Openairhockey4"}, {"time", "2023-11-14T22:13:20Z"}}));
  EXPECT_EQ(got[1], (nlohmann::json{{"name", "openPlayHouse1"}, {"time", "2023-11-14T22:13:21Z"}}));
  EXPECT_EQ(got[2]["name"], "Openmail2");
  for (const auto& line : got) EXPECT_EQ(line.size(), 2u) << line.dump();
}

TEST_F(FileAnalyticsTest, UnusableFolderIsLoggedOnceAndNeverThrows) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "data") << "a file where the folder should be";
  test::LogCapture log;
  FileAnalytics analytics(dir / "data");

  analytics.customEvent("a");
  analytics.customEvent("b");

  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Analytics: cannot append"), std::string::npos) << log.lines[0];
}

TEST_F(FileAnalyticsTest, OddNamesStayOneValidLine) {
  FileAnalytics analytics(dir / "data");

  analytics.customEvent("line\nbreak \"quoted\"");
  // The byte 0xff cannot occur in UTF-8. Only the line count is checked for this event, so how the
  // name is repaired stays open.
  analytics.customEvent("bad \xff utf8");

  auto got = lines();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]["name"], "line\nbreak \"quoted\"");
}

TEST(RecordingAnalytics, KeepsEventsInOrder) {
  RecordingAnalytics analytics;

  analytics.customEvent("clickedForWholeGame1");
  analytics.customEvent("FirsttimerBeforeClicked2.5");

  EXPECT_EQ(analytics.events(), (std::vector<std::string>{"clickedForWholeGame1", "FirsttimerBeforeClicked2.5"}));
}

}  // namespace
}  // namespace platform
