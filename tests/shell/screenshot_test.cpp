/*
 * Takes pictures of scenes with the screenshot command and checks their pixels, and checks that
 * bad arguments are refused. A picture comes either from shelltest::screenshot() or from
 * shell::runScreenshot() called with the test's own arguments. Where a probe needs a position,
 * SceneLayout runs a headless copy of the scene to a chosen time, and the positions it gives index
 * the picture's pixels directly. Expected colours are read from the generated sprite files and
 * compared by colour distance.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/placeholder_scenes.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/sprite_display.h"
#include "shell/screenshot_command.h"
#include "shell_fixture.h"

namespace {

using shelltest::Picture;

// Where each object of the scene is at `seconds`, read from a headless run of
// the same scene at the same screen size.
class SceneLayout {
 public:
  SceneLayout(const std::string& scene, double seconds) : h_(shelltest::bundledConfig()) {
    shelltest::installRecordingServices(h_.dataFolder());
    app::addPlaceholderScenes(h_.runtime());
    h_.loadScene(scene);
    h_.step(seconds);
  }
  engine::Runtime& runtime() { return h_.runtime(); }
  engine::Rect screenRect(const std::string& path) {
    // The path must name an object with a RectTransform; an unknown path throws, which fails the
    // test with the path in the message.
    engine::SceneObject* o = h_->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return o->getComponent<engine::RectTransform>()->screenRect();
  }

 private:
  // Owns the runtime, so pointers got through runtime() last no longer than this layout; the
  // rectangles are returned by value and may outlive it.
  harness::Harness h_;
};

TEST(Screenshot, TheThreeMainScenesRenderAFullPicture) {
  for (const char* scene : {"MenuScene", "PlayZoneScene", "PlayRoomHome"}) {
    Picture p = shelltest::screenshot(scene, 1.0);

    EXPECT_EQ(p.width, 1280) << scene;
    EXPECT_EQ(p.height, 720) << scene;
    EXPECT_GT(p.distinctColours(), 200) << scene << " looks blank";
    EXPECT_EQ(p.at(640, 360).a, 255) << scene;
  }
}

// The play-house tile is drawn in the rectangle the scene file gives it:
// probes across the rectangle match the tile's own picture there.
TEST(Screenshot, AHubButtonIsDrawnInItsRectangle) {
  Picture shot = shelltest::screenshot("MenuScene", 3.5);
  // The same 3.5 s as the picture, so that anything moving stands at the same place in both.
  SceneLayout layout("MenuScene", 3.5);
  engine::Rect r = layout.screenRect("Canvas/PlayHouse");
  Picture tile = shelltest::readPng(std::filesystem::path(PLAYNEST_GENERATED) / "sprites" / "hub_playhouse.png");

  int compared = 0;
  // Nine steps each way, 0.1 to 0.9, make 81 probes; the bound of 0.95 keeps float rounding from
  // dropping or adding a step.
  for (float fx = 0.1f; fx < 0.95f; fx += 0.1f)
    for (float fy = 0.1f; fy < 0.95f; fy += 0.1f) {
      // The same fractions pick the texel here and the screen pixel below, and fy runs the same
      // way in both, so no row is flipped.
      engine::Color32 expected = tile.at(static_cast<int>(fx * static_cast<float>(tile.width)), static_cast<int>(fy * static_cast<float>(tile.height)));
      // Where the tile is not opaque the background shows through, and the tile alone cannot tell
      // the colour to expect.
      if (expected.a < 255) continue;
      int sx = static_cast<int>(r.x + fx * r.width), sy = static_cast<int>(r.y + fy * r.height);
      engine::Color32 got = shot.at(sx, sy);
      // Neighbouring texels blend when the picture is scaled; allow for that.
      bool close = false;
      for (int dx = -2; dx <= 2 && !close; ++dx)
        for (int dy = -2; dy <= 2 && !close; ++dy)
          close = shelltest::colourDistance(
                      tile.at(static_cast<int>(fx * static_cast<float>(tile.width)) + dx, static_cast<int>(fy * static_cast<float>(tile.height)) + dy), got) <= 24;
      EXPECT_TRUE(close) << "at " << fx << ", " << fy << " of the tile (screen " << sx << ", " << sy << "): expected about "
                         << shelltest::describe(expected) << ", got " << shelltest::describe(got);
      ++compared;
    }
  // At least 41 of the 81 probes must have been compared, or a mostly transparent tile would pass
  // by being skipped.
  EXPECT_GT(compared, 40);
}

// Layer 10 of the hub is hidden for the first 3 s: at 2 s the background
// shows where each layer-10 sprite sits, at 3.5 s the sprite does.
TEST(Screenshot, HubLayerTenAppearsAfterThreeSeconds) {
  Picture early = shelltest::screenshot("MenuScene", 2.0);
  Picture late = shelltest::screenshot("MenuScene", 3.5);
  SceneLayout layout("MenuScene", 3.5);
  Picture background = shelltest::readPng(std::filesystem::path(PLAYNEST_GENERATED) / "sprites" / "bg_hub.png");
  engine::Camera* cam = layout.runtime().mainCamera();
  ASSERT_NE(cam, nullptr);

  int probed = 0;
  for (auto* sd : layout.runtime().findComponents<engine::SpriteDisplay>()) {
    if (sd->object().layer() != 10) continue;
    // The sprite's middle texel is expected at the object's position; the place found at 3.5 s
    // serves for the 2 s picture too.
    engine::Vec2 at = cam->worldToScreen(sd->transform().position());
    Picture sprite = shelltest::readPng(std::filesystem::path(PLAYNEST_GENERATED) / "sprites" / (sd->sprite->name + ".png"));
    engine::Color32 own = sprite.at(sprite.width / 2, sprite.height / 2);
    // Screen coordinates index the background file directly, so it has to match the 1280 by 720
    // screen pixel for pixel.
    engine::Color32 behind = background.at(static_cast<int>(at.x), static_cast<int>(at.y));
    // The limits below, 12 and 24, add up to 36, less than this 40, so a pixel near one colour is
    // not taken for the other.
    ASSERT_GT(shelltest::colourDistance(own, behind), 40) << sd->object().path() << " cannot be told from the sky";

    engine::Color32 at2 = early.at(static_cast<int>(at.x), static_cast<int>(at.y));
    engine::Color32 at35 = late.at(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_LE(shelltest::colourDistance(at2, behind), 12)
        << sd->object().path() << " at 2 s: expected the background " << shelltest::describe(behind) << ", got "
        << shelltest::describe(at2);
    EXPECT_LE(shelltest::colourDistance(at35, own), 24)
        << sd->object().path() << " at 3.5 s: expected the sprite " << shelltest::describe(own) << ", got "
        << shelltest::describe(at35);
    ++probed;
  }
  EXPECT_GE(probed, 1) << "the hub has nothing on layer 10";
}

// A 16:9 box 1024 wide is 576 high, which leaves (768 - 576) / 2 = 96 rows for each bar: rows 5
// and 762 lie in the bars, row 100 just inside the box.
TEST(Screenshot, AnotherWindowShapeKeepsTheCanvasProportionsWithBars) {
  Picture p = shelltest::screenshot("MenuScene", 0.5, 1024, 768);

  EXPECT_EQ(shelltest::describe(p.at(512, 5)), shelltest::describe({0, 0, 0, 255})) << "lower bar";
  EXPECT_EQ(shelltest::describe(p.at(512, 762)), shelltest::describe({0, 0, 0, 255})) << "upper bar";
  EXPECT_NE(shelltest::describe(p.at(512, 100)), shelltest::describe({0, 0, 0, 255})) << "inside the box";
}

// A script's steps run before the picture: a tap on an outside link opens the parental gate's card.
TEST(Screenshot, AScriptRunsBeforeThePicture) {
  // Declared outside the block so that they outlive the layout, whose harness is gone before the
  // command runs.
  engine::Rect photos, card;
  {
    SceneLayout layout("MenuScene", 0.5);
    photos = layout.screenRect("Canvas/Photos");
    card = layout.screenRect("Canvas/Gate/Card");
  }
  std::filesystem::path folder = harness::makeTempFolder("playnest-script");
  // Nested braces around a name and a value become a JSON object, while the two plain numbers of
  // the tap become an array.
  nlohmann::json script = {{"scene", "MenuScene"},
                           {"steps", {{{"advance", 0.5}},
                                      {{"tap", {photos.x + photos.width / 2, photos.y + photos.height / 2}}}}}};
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // command opens it.
  std::ofstream(folder / "gate.json") << script.dump();
  std::string out = (folder / "gate.png").string(), file = (folder / "gate.json").string();
  // No --scene here: the script names the scene.
  std::vector<std::string> args{"--script", file, "--at", "1", "--out", out};
  // Points into the strings of args, which must stay unchanged during the call. It has no program
  // name first and no null at the end, so the count passed along is its length.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());

  ASSERT_EQ(shell::runScreenshot(static_cast<int>(argv.size()), argv.data()), 0);

  Picture with = shelltest::readPng(out);
  Picture without = shelltest::screenshot("MenuScene", 1);
  Picture panel = shelltest::readPng(std::filesystem::path(PLAYNEST_GENERATED) / "sprites" / "panel_white.png");
  // The card's left margin, beside the keypad.
  const int cx = static_cast<int>(card.x + card.width * 0.05f), cy = static_cast<int>(card.y + card.height / 2);
  engine::Color32 white = panel.at(panel.width / 2, panel.height / 2);
  EXPECT_LE(shelltest::colourDistance(with.at(cx, cy), white), 12) << shelltest::describe(with.at(cx, cy));
  // Without the tap the same pixel must not be white, or the check above would pass with the gate
  // closed.
  EXPECT_GT(shelltest::colourDistance(without.at(cx, cy), white), 12) << shelltest::describe(without.at(cx, cy));
  std::filesystem::remove_all(folder);
}

TEST(Screenshot, TheCommandRefusesAMissingSceneAndBadArguments) {
  shelltest::prepareRegistry();
  std::filesystem::path folder = harness::makeTempFolder("playnest-shot");
  std::string out = (folder / "x.png").string(), deep = (folder / "deep.json").string();
  // The brackets balance, so this is well-formed JSON and its depth is what sets it apart.
  std::ofstream(deep) << R"({"steps": )" << std::string(100000, '[') << std::string(100000, ']') << "}";
  struct Case {
    std::vector<std::string> args;
    int rc;
  };
  // Each row spoils one thing: an unknown scene, no time, a negative time, no output file, a
  // script nested too deep.
  const Case cases[] = {
      {{"--scene", "NoSuchScene", "--at", "1", "--out", out}, 2},
      {{"--scene", "MenuScene", "--out", out}, 2},
      {{"--scene", "MenuScene", "--at", "-1", "--out", out}, 2},
      {{"--scene", "MenuScene", "--at", "1"}, 2},
      // Steps nested 100,000 deep once overflowed the stack while they were copied.
      {{"--scene", "MenuScene", "--script", deep, "--at", "1", "--out", out}, 2},
  };
  for (const auto& c : cases) {
    // A copy, because the cases are const and argv needs writable characters.
    std::vector<std::string> args = c.args;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    EXPECT_EQ(shell::runScreenshot(static_cast<int>(argv.size()), argv.data()), c.rc) << testing::PrintToString(c.args);
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

// --colour-help reaches the picture: the colour board with it differs from the
// board without only in small badges, and what is no colour stays as it was.
TEST(Screenshot, ColourHelpAddsBadgesToTheColourBoardAndNothingElse) {
  const auto folder = harness::makeTempFolder("playnest-colour-help");
  const auto script = folder / "board.json";
  std::ofstream(script) << R"({"scene": "PlayZoneScene", "steps": [
    {"advance": 2}, {"call": {"object": "Menu", "component": "MenuTweenManager", "op": "OpenMenus", "arg": 2}},
    {"advance": 2}, {"call": {"object": "Menu", "component": "MenuTweenManager", "op": "OpenColorsMenus", "arg": 0}}]})";

  // Both runs share script, time and size, so the flag alone can account for a difference.
  const Picture plain = shelltest::screenshot("PlayZoneScene", 7, 1280, 720, {"--script", script.string()});
  const Picture helped =
      shelltest::screenshot("PlayZoneScene", 7, 1280, 720, {"--script", script.string(), "--colour-help"});

  int changed = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) changed += shelltest::colourDistance(plain.at(x, y), helped.at(x, y)) > 40;
  // Twelve badges (ten swatches, the picture, the big swatch) of about 44 pixels across.
  EXPECT_GT(changed, 12 * 600);
  // A disc 44 across covers about 1,520 pixels, so twelve make some 18,200, between the bounds of
  // 7,200 and 30,000.
  EXPECT_LT(changed, 12 * 2500);
  EXPECT_EQ(shelltest::describe(plain.at(640, 660)), shelltest::describe(helped.at(640, 660))) << "the title";
  std::filesystem::remove_all(folder);
}

}  // namespace
