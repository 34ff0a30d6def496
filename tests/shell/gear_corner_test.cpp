// The grown-ups' gear sits in a corner that no scene puts a button in, at
// every window shape the canvas is drawn in, and on the screens a child
// reaches inside the scenes (the painting tools, the colouring pages, the
// scratch cards, every math panel).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/placeholder_scenes.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "math/animations.h"
#include "screens/grown_up_panel.h"
#include "screens/grown_up_settings.h"
#include "shell_fixture.h"

namespace {

bool overlap(engine::Rect a, engine::Rect b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct Screen {
  const char* scene;
  const char* object;  // a button clicked first, "" for none
  const char* op;      // or an Animations operation of the math area, "" for none
};

// The screens of every scene file, and the screens reached inside them.
std::vector<Screen> screens(engine::Runtime& rt) {
  std::vector<Screen> out;
  static std::vector<std::string> names;
  names = rt.scenes().names();
  for (const std::string& n : names) out.push_back({n.c_str(), "", ""});
  for (const char* tile : {"Menu/Tile Paint", "Menu/Tile Colour", "Menu/Tile Scratch"})
    out.push_back({"PaintingHome", tile, ""});
  for (const char* op : {"OpenPlusMenu", "OpenPlusPractice", "OpenPlusQuiz", "OpenPlusPlay", "OpenPlusMatch",
                         "OpenMultiplyMenu", "OpenMultiplyLearn", "OpenGameMEnu"})
    out.push_back({"MathQuiz", "", op});
  return out;
}

// 16:9, 4:3 and 21:9 windows: the canvas is drawn letterboxed at 16:9 in each.
struct Window {
  const char* name;
  int width, height;
};
const Window kWindows[] = {{"16:9", 1280, 720}, {"4:3", 1024, 576}, {"21:9", 1920, 1080}};

TEST(GearCorner, NoSceneButtonLiesUnderTheGear) {
  harness::Harness probe(shelltest::bundledConfig(1280, 720));
  for (const Window& w : kWindows) {
    auto folder = harness::makeTempFolder("playnest-gear");
    screens::GrownUpSettings settings(folder);
    screens::GrownUpPanel panel(&settings, settings.stored(), false, folder, 1);
    panel.update(w.width, w.height, 0);
    const engine::Rect gear = panel.gearRect();
    ASSERT_GT(gear.width, 0);
    int checked = 0;
    for (const Screen& s : screens(probe.runtime())) {
      harness::Harness h(shelltest::bundledConfig(w.width, w.height));
      shelltest::installRecordingServices(h.dataFolder());
      app::addPlaceholderScenes(h.runtime());
      h.loadScene(s.scene);
      h.step(3);
      if (s.object[0]) {
        engine::SceneObject* o = h->find(s.object);
        ASSERT_TRUE(o && o->getComponent<engine::Button>()) << s.scene << ": " << s.object;
        o->getComponent<engine::Button>()->onClick.invoke();
        h.step(2);
      }
      if (s.op[0]) {
        h->findComponent<math::Animations>()->callOperation(s.op, engine::Arg());
        h.step(2.5);
      }
      for (engine::Button* b : h->findComponents<engine::Button>()) {
        auto* rt = b->getComponent<engine::RectTransform>();
        if (!rt || !b->object().activeInHierarchy()) continue;
        ++checked;
        EXPECT_FALSE(overlap(rt->screenRect(), gear))
            << w.name << " " << s.scene << (s.object[0] ? std::string(" after ") + s.object : "") << s.op << ": "
            << b->object().path() << " lies under the gear";
      }
    }
    EXPECT_GT(checked, 200) << w.name;
  }
}

}  // namespace
