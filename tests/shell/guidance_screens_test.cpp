// What a child sees of the guidance, in pictures of the shipped scenes: the
// carousel's Next arrow drawn dimmed while it waits out its cool-down, and a
// finished play-house game with its big "again" button. With
// PLAYNEST_SCREENSHOTS set to a folder the pictures are kept there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "harness/harness.h"
#include "shell/screenshot_command.h"
#include "shell_fixture.h"

namespace {

using Json = nlohmann::json;
using shelltest::Picture;

// Runs `playnest screenshot` on a script and reads the picture; keeps it as `keep` when asked to.
Picture scripted(const Json& script, double at, const std::string& keep) {
  shelltest::prepareRegistry();
  const std::filesystem::path folder = harness::makeTempFolder("playnest-guidance");
  std::ofstream(folder / "script.json") << script.dump();
  std::string file = (folder / "script.json").string(), out = (folder / "shot.png").string(),
              seconds = std::to_string(at);
  std::vector<std::string> args{"--script", file, "--at", seconds, "--out", out};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  EXPECT_EQ(shell::runScreenshot(static_cast<int>(argv.size()), argv.data()), 0);
  Picture p = shelltest::readPng(out);
  if (const char* dir = std::getenv("PLAYNEST_SCREENSHOTS"))
    std::filesystem::copy_file(out, std::filesystem::path(dir) / keep,
                               std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(folder);
  return p;
}

Json call(const char* object, const char* component, const char* op, Json arg = nullptr) {
  Json c{{"object", object}, {"component", component}, {"op", op}};
  if (!arg.is_null()) c["arg"] = arg;
  return {{"call", c}};
}

// The Letter Sounds carousel, its Next arrow just tapped: the arrow's cool-down is 3 s.
Json letterSoundsAfterNext() {
  return {{"scene", "PlayZoneScene"},
          {"steps",
           {{{"advance", 0.5}}, call("Menu", "MenuTweenManager", "OpenMenus", 0), {{"advance", 1.5}},
            call("Menu", "MenuTweenManager", "OpenBelowMenus", 2), {{"advance", 2.0}},
            call("Canvas/LetterSounds/View/Content", "PhoneticsScrollview", "next"), {{"advance", 0.2}}}}};
}

TEST(GuidanceScreens, TheNextArrowIsDrawnDimmedDuringItsCoolDownAndBrightAfter) {
  Picture waiting = scripted(letterSoundsAfterNext(), 4.5, "dimmed-next-arrow.png");
  Picture listening = scripted(letterSoundsAfterNext(), 7.5, "next-arrow-listening.png");

  // The middle of the arrow's disc, beside its chevron.
  const engine::Color32 dim = waiting.at(1000, 330), bright = listening.at(1000, 330);
  EXPECT_GT(bright.b, bright.r + 60) << "a blue button: " << shelltest::describe(bright);
  EXPECT_GT(shelltest::colourDistance(dim, bright), 40)
      << shelltest::describe(dim) << " vs " << shelltest::describe(bright);
  EXPECT_LT(dim.b - dim.r, bright.b - bright.r) << "greyed: " << shelltest::describe(dim);
}

TEST(GuidanceScreens, AFinishedNumberStationShowsItsBigAgainButton) {
  // The number station: the five goes to its place under the ducks.
  Json steps = {{{"advance", 0.5}}, call("Strip", "MenuElementsMove", "gotoScenes", 4), {{"advance", 0.5}},
                {{"press", {{"world", {77.3, -2.6}}}}}};
  for (double k = 1; k <= 4; ++k) steps.push_back({{"move", {{"world", {77.3 + 2 * k, -2.6 + 0.75 * k}}}}});
  steps.push_back({{"release", {{"world", {85.3, 0.4}}}}});
  Json finished = {{"scene", "PlayRoomHome"}, {"steps", steps}};
  Json playing = {{"scene", "PlayRoomHome"}, {"steps", Json(steps.begin(), steps.begin() + 3)}};

  Picture done = scripted(finished, 3, "ending-number-station.png");
  Picture before = scripted(playing, 3, "number-station-playing.png");

  // The green of the button under its word, left of the number's place.
  const engine::Color32 button = done.at(450, 190), wall = before.at(450, 190);
  EXPECT_GT(button.g, button.r + 60) << shelltest::describe(button);
  EXPECT_GT(button.g, button.b + 20) << shelltest::describe(button);
  EXPECT_GT(shelltest::colourDistance(button, wall), 60) << "no button before the end: " << shelltest::describe(wall);
}

}  // namespace
