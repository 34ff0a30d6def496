#include <gtest/gtest.h>

#include <map>

#include "launch/options.h"

namespace {

platform::EnvLookup env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

launch::ParsedOptions parse(std::vector<std::string> args, std::map<std::string, std::string> vars = {{"HOME", "/example/home"}}) {
  return launch::parseProgramOptions(args, env(std::move(vars)));
}

TEST(ProgramOptions, DefaultsOpenTheHubInA1280By720WindowWithSound) {
  auto p = parse({});

  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.scene, "MenuScene");
  EXPECT_EQ(p.options.width, 1280);
  EXPECT_EQ(p.options.height, 720);
  EXPECT_FALSE(p.options.mute);
  EXPECT_FALSE(p.options.fullscreen);
  EXPECT_FALSE(p.options.calm);
  EXPECT_FALSE(p.options.colourHelp);
  EXPECT_FALSE(p.options.seed.has_value());
  EXPECT_FALSE(p.options.exitAfterFirstFrame);
  EXPECT_EQ(p.options.frameSeconds, 0.0f) << "frames follow the real time unless asked";
  EXPECT_EQ(p.options.settings.dataFolder, "/example/home/.local/share/playnest");
}

TEST(ProgramOptions, ReadsEveryFlagOfTheProgramAndPassesSettingsOn) {
  auto p = parse({"--scene", "PlayZoneScene", "--data-dir=/example/data", "--offline", "--intent", "sceneToOpen=Gallery",
                  "--fullscreen", "--mute", "--seed", "42", "--size", "800x600", "--calm", "--colour-help",
                  "--exit-after-first-frame", "--frame-seconds", "0.025"});

  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.scene, "PlayZoneScene");
  EXPECT_EQ(p.options.settings.dataFolder, "/example/data");
  EXPECT_TRUE(p.options.settings.offline);
  EXPECT_EQ(p.options.settings.intentExtras.at("sceneToOpen"), "Gallery");
  EXPECT_TRUE(p.options.fullscreen);
  EXPECT_TRUE(p.options.mute);
  EXPECT_TRUE(p.options.calm);
  EXPECT_TRUE(p.options.colourHelp);
  EXPECT_TRUE(p.options.exitAfterFirstFrame);
  EXPECT_EQ(p.options.seed, 42u);
  EXPECT_EQ(p.options.width, 800);
  EXPECT_EQ(p.options.height, 600);
  EXPECT_FLOAT_EQ(p.options.frameSeconds, 0.025f);
}

TEST(ProgramOptions, RefusesWhatItDoesNotUnderstandWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string errorPart;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown argument \"--bogus\""},
      {{"--scene", "../etc/passwd"}, "--scene takes a scene name"},
      {{"--scene"}, "--scene needs a value"},
      {{"--seed", "-3"}, "--seed takes a whole number"},
      {{"--seed", "12abc"}, "--seed takes a whole number"},
      // -1 is a whole number: the message says which ones are taken.
      {{"--seed", "-1"}, "--seed takes a whole number from 0 to 18446744073709551615, not \"-1\""},
      {{"--size", "5x5"}, "--size takes WIDTHxHEIGHT"},
      {{"--size", "1280"}, "--size takes WIDTHxHEIGHT"},
      {{"--size", "9000x720"}, "--size takes WIDTHxHEIGHT"},
      {{"--play-minutes", "-1"}, "--play-minutes takes a whole number"},
      {{"--play-minutes", "241"}, "--play-minutes takes a whole number"},
      {{"--play-minutes", "20m"}, "--play-minutes takes a whole number"},
      // Past a third of a second the runtime would clamp it; none is no step at all.
      {{"--frame-seconds", "0.5"}, "--frame-seconds takes seconds from 0.001 to 0.334"},
      {{"--frame-seconds", "0"}, "--frame-seconds takes seconds from 0.001 to 0.334"},
      {{"--frame-seconds", "1/60"}, "--frame-seconds takes seconds from 0.001 to 0.334, e.g. 0.0166667, not \"1/60\""},
  };
  for (const auto& c : cases) {
    auto p = parse(c.args);
    EXPECT_NE(p.error.find(c.errorPart), std::string::npos)
        << "args " << testing::PrintToString(c.args) << ": expected an error with \"" << c.errorPart << "\", got \""
        << p.error << "\"";
  }
}

TEST(ProgramOptions, TheGrownUpsFlagsForOneRun) {
  auto none = parse({});
  auto p = parse({"--kiosk", "--verbose", "--play-minutes", "25", "--simulated-services"});

  ASSERT_EQ(p.error, "");
  EXPECT_FALSE(none.options.kiosk);
  EXPECT_FALSE(none.options.verbose);
  EXPECT_FALSE(none.options.playMinutes.has_value());
  EXPECT_FALSE(none.options.settings.simulatedServices);
  EXPECT_TRUE(p.options.kiosk);
  EXPECT_TRUE(p.options.verbose);
  EXPECT_EQ(p.options.playMinutes, 25);
  EXPECT_TRUE(p.options.settings.simulatedServices);
}

TEST(ProgramOptions, TheEnvironmentSetsTheDataFolderAndFlagsWin) {
  auto fromEnv = parse({}, {{"HOME", "/example/home"}, {"PLAYNEST_DATA_DIR", "/example/nest"}});
  auto fromFlag = parse({"--data-dir", "/example/flag"}, {{"HOME", "/example/home"}, {"PLAYNEST_DATA_DIR", "/example/nest"}});

  EXPECT_EQ(fromEnv.options.settings.dataFolder, "/example/nest");
  EXPECT_EQ(fromFlag.options.settings.dataFolder, "/example/flag");
}

TEST(ProgramOptions, HelpIsAskedForAndUsageNamesTheSubcommands) {
  EXPECT_TRUE(parse({"--help"}).options.help);
  std::string usage = launch::usageText();
  for (const char* word : {"check", "replay", "screenshot", "--scene", "--data-dir", "--offline", "--intent",
                           "--fullscreen", "--mute", "--seed", "--size", "--help", "--kiosk", "--verbose",
                           "--play-minutes", "--simulated-services", "--calm", "--colour-help", "--frame-seconds"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
