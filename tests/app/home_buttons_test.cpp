// Every room's Home button, in every part of the room that shows one, takes
// the child back to the hub: the shipped scenes on the bundled assets.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "daily/time_manager.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "cli_fixture.h"

namespace {

// A press where the child sees the object: the middle of a UI element's
// rectangle, or a world object's position.
void tapOn(harness::Harness& h, const std::string& path) {
  engine::SceneObject* o = h->find(path);
  if (!o) throw std::runtime_error("no object " + path);
  if (auto* rt = o->getComponent<engine::RectTransform>()) {
    const engine::Rect r = rt->screenRect();
    h.tapScreen({r.x + r.width / 2, r.y + r.height / 2});
  } else {
    h.tapWorld(o->transform().position());
  }
}

struct HomeButton {
  const char* scene;
  const char* button;
  const char* openFirst;  // a tile that opens the part of the room the button is in, or nullptr
  double before;          // seconds the room runs before the press (its opening moves)
  double after;           // seconds it may take to leave (a blink)
  std::function<void(harness::Harness&)> also;  // what else must hold on the way home
};

const HomeButton kHomeButtons[] = {
    {"Gallery", "Canvas/Home", nullptr, 0, 0.1,
     [](harness::Harness&) { EXPECT_TRUE(daily::TimeManager::sharedInstance) << "the time holder lives on"; }},
    {"AirHockeyHome", "HUD/Home", nullptr, 0, 0.1, {}},
    {"FootballHome", "HUD/Home", nullptr, 0, 0.1, {}},
    {"BasketBallHome", "HUD/Home", nullptr, 0, 0.1, {}},
    {"BowlingHome", "HUD/Home", nullptr, 0, 0.1, {}},
    {"DartHome", "HUD/Home", nullptr, 0, 0.1, {}},
    {"PlayZoneScene", "Canvas/MainMenu/Home", nullptr, 0.5, 1.2, {}},
    {"PlayRoomHome", "StartCanvas/MainMenuButton", nullptr, 0, 1.2, {}},
    {"MathQuiz", "Canvas/Home", nullptr, 0, 0.2, {}},
    {"PaintingHome", "Menu/Home", nullptr, 0, 0.1, {}},
    {"PaintingHome", "Painting/Paint Tools/Paint Home", "Menu/Tile Paint", 0, 0.1, {}},
    {"PaintingHome", "Colouring/Colour Tools/Colour Home", "Menu/Tile Colour", 0, 0.1, {}},
    {"PaintingHome", "Scratch Cards/Scratch Tools/Scratch Home", "Menu/Tile Scratch", 0, 0.1, {}},
    {"CartoonHome", "Canvas/Home", nullptr, 0, 1.2, {}},
    {"MiniGamesHome", "Buttons/Home", nullptr, 0, 1.2, {}},
    {"SolarSystemHome", "Buttons/Home", nullptr, 0, 1.2, {}},
};

TEST(HomeButtons, EveryHomeButtonGoesBackToTheHub) {
  for (const HomeButton& b : kHomeButtons) {
    SCOPED_TRACE(std::string(b.scene) + ": " + b.button);
    harness::Harness h(clitest::bundledConfig());
    clitest::installRecordingServices(h.dataFolder());
    h.loadScene(b.scene);
    if (b.openFirst) {
      tapOn(h, b.openFirst);
      h.step(0.5);
    }
    h.step(b.before);
    const std::size_t loads = h.sceneLoads().size();

    tapOn(h, b.button);
    h.step(b.after);

    if (h.sceneLoads().size() <= loads) {
      ADD_FAILURE() << "no scene was loaded";
      continue;
    }
    EXPECT_EQ(h.sceneLoads().back(), "MenuScene");
    if (b.also) b.also(h);
  }
}

}  // namespace
