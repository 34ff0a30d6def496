/*
 * Checks the log from its smallest part outwards: the filter that folds runs of equal lines, the
 * file that rotates by size, the program log that stamps what engine::log is given, and the
 * capture of stderr. The collapser hands its output to a callback, so its test needs no file; the
 * tests that do write a file each use a temporary folder. Apart from the size test, which keeps
 * its LogFile open and calls flush, they put the writer in a block of its own so that it is
 * destroyed before the file is read. LogFile collapses repeats as well, which is why the rotation
 * and size tests make every line different.
 */
#include "shell/log_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/log.h"
#include "harness/harness.h"

namespace {

// A file that cannot be opened reads as an empty string. A check that some text is absent would
// then pass by itself, so the rotation test asserts that the older files exist first.
std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Only neighbouring lines are compared. In a, a, a, b, a the first run becomes "a" and a count of
// 2, b ends it, and the last a is written in full because it starts a new run.
TEST(RepeatCollapser, ARunOfIdenticalLinesIsWrittenOnceThenCounted) {
  struct Case {
    std::vector<std::string> in;
    std::vector<std::string> out;
  };
  const Case cases[] = {
      {{"a", "b"}, {"a", "b"}},
      {{"a", "a"}, {"a", "last line repeated 1 time"}},
      {{"a", "a", "a", "b", "a"}, {"a", "last line repeated 2 times", "b", "a"}},
      {{"", ""}, {"", "last line repeated 1 time"}},
      {{"x", "x", "x", "x"}, {"x", "last line repeated 3 times"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> out;
    shell::RepeatCollapser collapse([&](const std::string& l) { out.push_back(l); });

    for (const auto& l : c.in) collapse.line(l);
    // The count of a run comes out when the run ends. With no different line to follow, flush has
    // to end it, or x, x, x, x would give just "x".
    collapse.flush();

    EXPECT_EQ(out, c.out) << testing::PrintToString(c.in);
  }
}

TEST(LogFile, RotatesBySizeAndKeepsThreeOlderFiles) {
  auto folder = harness::makeTempFolder("playnest-log-rotate");
  const auto file = folder / "playnest.log";
  {
    shell::LogFile log(file, 100);
    // With its newline a line takes 18 or 19 bytes, so five of the longer ones (95 bytes) fit
    // under the limit of 100 and a sixth does not. The 60 lines come to 1130 bytes, far more than
    // four files can hold, so the oldest text has to be dropped.
    for (int i = 0; i < 60; ++i) log.write("line " + std::to_string(i) + " of the log");  // 17 to 18 bytes each
  }

  EXPECT_LE(std::filesystem::file_size(file), 100u);
  for (int n = 1; n <= 3; ++n) {
    auto older = file;
    older += "." + std::to_string(n);
    ASSERT_TRUE(std::filesystem::exists(older)) << older;
    EXPECT_LE(std::filesystem::file_size(older), 100u) << older;
  }
  auto beyond = file;
  beyond += ".4";
  EXPECT_FALSE(std::filesystem::exists(beyond));
  EXPECT_NE(readText(file).find("line 59 of the log\n"), std::string::npos) << "the newest line is in the current file";
  auto first = file;
  first += ".1";
  // The newest line must be in the current file alone; finding it in ".1" as well would mean that
  // rotation had copied text instead of setting it aside.
  EXPECT_EQ(readText(first).find("line 59"), std::string::npos);
}

TEST(LogFile, AFileGrowsToOneMebibyteBeforeItIsSetAside) {
  auto folder = harness::makeTempFolder("playnest-log-size");
  const auto file = folder / "playnest.log";
  auto older = file;
  older += ".1";
  const std::string line(99, 'x');  // 100 bytes with its newline
  shell::LogFile log(file);

  // A run of identical lines would be collapsed: each line is its own.
  auto writeLines = [&](int from, int to) {
    // Seven digits replace the first seven x's: 1000000 + i keeps the number at seven digits for
    // every i used here, so each line is unique and still 99 characters long.
    for (int i = from; i < to; ++i) log.write(std::to_string(1000000 + i) + line.substr(7));
    log.flush();
  };
  writeLines(0, 10485);  // 1 048 500 bytes
  EXPECT_FALSE(std::filesystem::exists(older)) << "under 1 MiB stays in one file";
  EXPECT_EQ(std::filesystem::file_size(file), 1048500u);
  // 1 MiB is 1 048 576 bytes, which leaves 76 after the first batch. The next 100-byte line does
  // not fit, so the old file stays at 1 048 500 and these two lines make up the 200 bytes of the
  // new one.
  writeLines(10485, 10487);

  ASSERT_TRUE(std::filesystem::exists(older)) << "past 1 MiB the file is set aside";
  EXPECT_LE(std::filesystem::file_size(older), 1048576u);
  EXPECT_LE(std::filesystem::file_size(file), 200u);
}

TEST(LogFile, ALinkPlantedUnderItsNameIsNotFollowed) {
  auto folder = harness::makeTempFolder("playnest-log-link");
  const auto outside = folder / "outside.txt";
  { std::ofstream(outside) << "keep me\n"; }
  // The log's own name is a symbolic link to a file elsewhere before the log is opened. Writing
  // through it would change that file, so its text is compared afterwards.
  std::filesystem::create_symlink(outside, folder / "playnest.log");
  {
    shell::LogFile log(folder / "playnest.log");
    log.write("Scene loaded: MenuScene");
  }
  EXPECT_EQ(readText(outside), "keep me\n");
}

TEST(LogFile, CollapsesRepeatsAndAppendsAcrossRuns) {
  auto folder = harness::makeTempFolder("playnest-log-collapse");
  const auto file = folder / "playnest.log";
  {
    shell::LogFile log(file);
    for (int i = 0; i < 500; ++i) log.write("Main transform(0, 0)");
    // A different line ends the run of 500, so its count of 499 is written before this line and
    // the file keeps the order of events.
    log.write("Scene loaded: MenuScene");
  }
  {
    shell::LogFile log(file);
    log.write("next run");
    // Nothing follows this repeat, so its count is written only as the log is destroyed at the end
    // of the block.
    log.write("next run");
  }

  EXPECT_EQ(readText(file),
            "Main transform(0, 0)\nlast line repeated 499 times\nScene loaded: MenuScene\nnext run\n"
            "last line repeated 1 time\n");
}

TEST(ProgramLog, EveryLineReachesTheFileInTheDataFolder) {
  auto folder = harness::makeTempFolder("playnest-program-log");
  {
    shell::ProgramLog log(folder, false);
    // The calls go through the engine's global log function, not through the log object: merely
    // being alive must be enough for ProgramLog to receive them.
    engine::log("Scene loaded: MenuScene");
    engine::log("No sound: no audio device");
  }

  // Each line with its local time stamp and its level, for a parent reading it later.
  const std::regex stamped(
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} info  Scene loaded: MenuScene\n"
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} warn  No sound: no audio device\n");
  EXPECT_TRUE(std::regex_match(readText(folder / shell::ProgramLog::kFileName), stamped))
      << readText(folder / shell::ProgramLog::kFileName);
}

TEST(ProgramLog, AStampGivesTheLocalTimeToTheMillisecondAndTheLevel) {
  // The fields count from different origins: years from 1900, months from 0, days from 1. With
  // tm_isdst at -1, mktime works out daylight saving itself, and since it reads the fields as
  // local time the expected stamp is the same in every time zone.
  std::tm when{};
  when.tm_year = 2027 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 5;
  when.tm_hour = 9;
  when.tm_min = 14;
  when.tm_sec = 3;
  when.tm_isdst = -1;
  auto at = std::chrono::system_clock::from_time_t(std::mktime(&when)) + std::chrono::milliseconds(271);
  EXPECT_EQ(shell::lineStamp("Scene loaded: MenuScene", at), "2027-01-05 09:14:03.271 info  ");
  EXPECT_EQ(shell::lineStamp("The window cannot open", at), "2027-01-05 09:14:03.271 warn  ");
}

TEST(ProgramLog, TheTerminalGetsWarningsOnly) {
  struct Case {
    const char* line;
    bool warning;
  };
  const Case cases[] = {
      {"Scene loaded: MenuScene", false},
      {"Main transform(1, 2)", false},
      {"ShowAds: interstitial requested by Timer", false},
      {"Review", false},
      {"No sound: ALSA device unavailable", true},
      {"AdsManagering on Ads: update failed: MissingReference", true},
      {"Scene 'X' is not in the scene catalogue; starting in 'MenuScene'", true},
      {"Ignored --intent \"x\": expected KEY=VALUE", true},
      {"Data folder '/x' cannot be made: Permission denied", true},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::isWarning(c.line), c.warning) << c.line;
}

TEST(QuietStderr, WhatALibraryPrintsMeanwhileGoesToTheLogFile) {
  auto folder = harness::makeTempFolder("playnest-quiet");
  const auto file = folder / "playnest.log";
  {
    shell::QuietStderr quiet(file);
    // The text goes to the C stream directly, as a library would send it, and must arrive as it
    // is, with no stamp or level before it.
    std::fprintf(stderr, "ALSA lib confmisc.c:767:(parse_card) cannot find card '0'\n");
  }
  std::fflush(stderr);

  EXPECT_EQ(readText(file), "ALSA lib confmisc.c:767:(parse_card) cannot find card '0'\n");
}

}  // namespace
