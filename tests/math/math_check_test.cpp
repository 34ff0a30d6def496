/*
 * Writes a scene as JSON into a temporary folder, runs the command-line check on that file and
 * judges the exit code and the printed report. The scene builder takes the lengths of two button
 * lists, so one test can compare a scene that passes with one that is refused for both lists at
 * once.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/check_command.h"
#include "harness/harness.h"

namespace math::test {
namespace {

using Json = nlohmann::json;

// A scene of bare UI elements with Animations, its button lists `lengths` long.
Json sceneWithLists(int mainButtons, int multiplyButtons) {
  Json canvas = {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}}};
  Json kids = Json::array();
  // Adds a child to kids and returns its path, so one call both creates a button and yields the
  // reference to it. That is why kids goes into canvas only after the loop, when it holds MainMenu
  // and all the buttons.
  auto element = [&](const std::string& name) {
    kids.push_back({{"name", name}, {"components", {{{"type", "RectTransform"}}}}});
    return "Canvas/" + name;
  };
  Json animations = {{"type", "Animations"}, {"MainMenu", element("MainMenu")}};
  const std::pair<const char*, int> lists[] = {
      {"MainMuneButtons", mainButtons}, {"PlusMenuButtons", 6},
      {"MinusMenuButtons", 6},          {"MultiplyMenuButtons", multiplyButtons},
      {"DividedMenuButtons", 7},        {"AlgebraicMenuButtons", 6},
      {"KarakokMenuButtons", 6},        {"GameMenuButtons", 6}};
  for (auto [list, n] : lists) {
    Json refs = Json::array();
    for (int i = 0; i < n; ++i) refs.push_back(element(std::string(list) + std::to_string(i)));
    animations[list] = refs;
  }
  canvas["children"] = kids;
  return {{"objects", {canvas, {{"name", "Math"}, {"components", {animations}}}}}};
}

struct CheckRun {
  int code;
  std::string out;
};

CheckRun check(const Json& scene) {
  auto folder = harness::makeTempFolder("math-check");
  std::filesystem::create_directories(folder / "scenes");
  const auto file = folder / "scenes" / "Lists.json";
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // runCheck reads it.
  std::ofstream(file) << scene.dump();
  std::vector<std::string> args{"--assets", folder.string(), file.string()};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay alive and unchanged until runCheck
  // returns.
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  const int code = cli::runCheck(static_cast<int>(argv.size()), argv.data());
  std::string out = testing::internal::GetCapturedStdout();
  std::filesystem::remove_all(folder);
  return {code, out};
}

TEST(MathCheck, PlaynestCheckRefusesButtonListsOfOtherLengthsThanTheirSequences) {
  CheckRun good = check(sceneWithLists(6, 7));
  EXPECT_EQ(good.code, 0) << good.out;
  EXPECT_NE(good.out.find("ok   Lists.json"), std::string::npos) << good.out;

  // With the two lengths swapped the scene still has 50 buttons in all, so only a count per list
  // can tell it from the good one.
  CheckRun bad = check(sceneWithLists(7, 6));

  EXPECT_EQ(bad.code, 1) << bad.out;
  EXPECT_NE(bad.out.find("FAIL Lists.json: object 'Math': Animations 'MainMuneButtons' has 7 buttons; its unfold "
                         "sequence expects 6; 'MultiplyMenuButtons' has 6 buttons; its unfold sequence expects 7"),
            std::string::npos)
      << bad.out;
  EXPECT_NE(bad.out.find("1 refused"), std::string::npos) << bad.out;
}

}  // namespace
}  // namespace math::test
