#include "platform/settings.h"

#include <gtest/gtest.h>

#include "log_capture.h"

namespace platform {
namespace {

// The lambda owns the map, so the pointers it returns stay valid as long as the lookup lives. An
// unset name gives nullptr while a name set to nothing gives an empty string, as getenv does.
EnvLookup env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(Settings, DataFolderFollowsXdg) {
  struct Case {
    std::map<std::string, std::string> vars;
    const char* expected;
  };
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/example/home"}}, "/x/data/playnest"},
      {{{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/example/home"}}, "/example/home/.local/share/playnest"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/example/home"}}, "/example/home/.local/share/playnest"},
      {{{"HOME", "/example/home"}}, "/example/home/.local/share/playnest"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(defaultDataFolder(env(c.vars)).string(), c.expected);
  }
}

TEST(Settings, DefaultsAreSafeOutsideAddresses) {
  Settings s = Settings::defaults(env({{"HOME", "/h"}}));

  EXPECT_EQ(s.socialPageAddress.rfind("https://", 0), 0u);
  EXPECT_EQ(s.videoChannelAddress.rfind("https://", 0), 0u);
  EXPECT_EQ(s.storePageAddress.rfind("https://", 0), 0u);
  EXPECT_EQ(s.contactAddress.rfind("mailto:", 0), 0u);
  EXPECT_TRUE(s.contentServerHost.empty()) << "no host by default: the sample content folder answers";
  EXPECT_FALSE(s.offline);
  EXPECT_FALSE(s.developmentEnvironment);
  s.contentServerHost = "content.example";
  EXPECT_EQ(contentServerAddress(s, "/1Game/Test.txt"), "https://content.example/1Game/Test.txt");
  s.contentServerHost = "http://127.0.0.1:8080";
  EXPECT_EQ(contentServerAddress(s, "/1Game/Test.txt"), "http://127.0.0.1:8080/1Game/Test.txt");
}

TEST(Settings, FlagsOverrideEnvironmentOverrideDefaults) {
  Settings s = Settings::defaults(env({{"HOME", "/h"}}));
  s.applyEnvironment(env({{"PLAYNEST_CONTENT_HOST", "env.example"},
                          {"PLAYNEST_STORE_PAGE", "https://env.example/store"},
                          {"PLAYNEST_DATA_DIR", "/env/data"},
                          {"PLAYNEST_OFFLINE", "1"}}));

  // Arguments that are not settings, such as --scene with its value, are returned in order for the
  // caller to handle.
  auto rest = s.applyArguments({"--scene", "MenuScene", "--content-host=flag.example", "--data-dir", "/flag/data",
                                "--intent", "sceneToOpen=PlayZoneScene", "--intent=empty=", "--development",
                                "--mute"});

  EXPECT_EQ(s.contentServerHost, "flag.example");
  EXPECT_EQ(s.storePageAddress, "https://env.example/store");
  EXPECT_EQ(s.dataFolder, "/flag/data");
  EXPECT_TRUE(s.offline);
  EXPECT_TRUE(s.developmentEnvironment);
  EXPECT_EQ(s.intentExtras, (std::map<std::string, std::string>{{"sceneToOpen", "PlayZoneScene"}, {"empty", ""}}));
  EXPECT_EQ(rest, (std::vector<std::string>{"--scene", "MenuScene", "--mute"}));
}

TEST(Settings, MalformedFlagsAreLoggedAndIgnored) {
  test::LogCapture log;
  Settings s = Settings::defaults(env({{"HOME", "/h"}}));
  std::string host = s.contentServerHost;

  // Three faults give three log lines: no equals sign, an empty key, and a flag with no value
  // after it.
  s.applyArguments({"--intent", "novalue", "--intent", "=x", "--content-host"});

  EXPECT_TRUE(s.intentExtras.empty());
  EXPECT_EQ(s.contentServerHost, host);
  EXPECT_EQ(log.lines.size(), 3u);
}

}  // namespace
}  // namespace platform
