// Files planted in the data folder by someone other than the program: a
// named pipe under the name of the preference store, the settings or the
// log, and a settings store with one value no grown-up could have set.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <future>

#include "engine/storage/preferences.h"
#include "harness/harness.h"
#include "screens/grown_up_settings.h"
#include "shell/log_file.h"

namespace {

namespace fs = std::filesystem;

// What the program opens under a file name of the data folder.
struct Opener {
  const char* file;
  std::function<void(const fs::path& folder)> open;
};

// The store's format: a header with the CRC-32 of the body.
std::string sealedStore(const std::string& body) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : body) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", ~crc);
  return std::string("playnest-preferences 1 crc32 ") + digits + "\n" + body;
}

TEST(DataFolder, ANamedPipeUnderAFilesNameIsRefusedAndTheStartGoesOnTable) {
  const Opener cases[] = {
      {"preferences.json", [](const fs::path& f) { engine::Preferences prefs(f / "preferences.json"); }},
      {"settings.json", [](const fs::path& f) { screens::GrownUpSettings settings(f); }},
      {"playnest.log",
       [](const fs::path& f) {
         shell::LogFile log(f / "playnest.log");
         EXPECT_FALSE(log.isOpen());
       }},
  };
  for (const Opener& c : cases) {
    harness::Harness h;
    const fs::path folder = harness::makeTempFolder("playnest-planted");
    const fs::path pipe = folder / c.file;
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0) << c.file;

    auto opened = std::async(std::launch::async, [&] { c.open(folder); });

    // The bound only ends a broken run: a blocked open returns once the pipe's other end is opened.
    const bool returned = opened.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!returned) {
      const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
      ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
      opened.wait();
      ::close(reader);
    }
    EXPECT_TRUE(returned) << c.file << ": the open waited on the pipe";
    int lines = 0;
    for (const std::string& line : h.logs()) lines += line.find("is not a regular file") != std::string::npos;
    EXPECT_EQ(lines, c.file == std::string("playnest.log") ? 0 : 1) << c.file;
    fs::remove_all(folder);
  }
}

TEST(DataFolder, OneBadSettingIsRefusedAloneAndTheLimitStays) {
  harness::Harness h;
  const fs::path folder = harness::makeTempFolder("playnest-planted");
  std::ofstream(folder / screens::GrownUpSettings::kFileName, std::ios::binary)
      << sealedStore(R"({"calm":1,"mute":1,"musicPercent":40,"playMinutes":30,"voicesPercent":99999999999})" "\n");

  screens::GrownUpSettings settings(folder);

  EXPECT_EQ(settings.stored().playMinutes, 30) << "a grown-up's limit never goes silently";
  EXPECT_TRUE(settings.stored().calm);
  EXPECT_TRUE(settings.stored().mute);
  EXPECT_EQ(settings.stored().musicPercent, 40);
  EXPECT_EQ(settings.stored().voicesPercent, 100) << "the bad value only is refused";
  ASSERT_EQ(h.logs().size(), 1u);
  EXPECT_NE(h.logs()[0].find("\"voicesPercent\""), std::string::npos) << h.logs()[0];
  EXPECT_NE(h.logs()[0].find("the other values are kept"), std::string::npos) << h.logs()[0];
  fs::remove_all(folder);
}

TEST(DataFolder, AStoreOfTheProgramsOwnIsStillSetAsideWholeOnABadValue) {
  harness::Harness h;
  const fs::path folder = harness::makeTempFolder("playnest-planted");
  std::ofstream(folder / "preferences.json", std::ios::binary) << sealedStore(R"({"a":1,"b":99999999999})" "\n");

  engine::Preferences prefs(folder / "preferences.json");

  EXPECT_FALSE(prefs.hasKey("a"));
  EXPECT_TRUE(fs::exists(folder / "preferences.json.corrupt-1"));
  fs::remove_all(folder);
}

}  // namespace
