#include "sports_fixture.h"

#include <mutex>

#include "app/app_components.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_catalogue.h"
#include "harness/product_assets.h"
#include "minigames/minigames_components.h"
#include "sports/sports_components.h"

namespace sports::test {

void registerOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    engine::Registry& r = engine::Registry::global();
    app::registerAppComponents(r);
    minigames::registerMinigamesComponents(r);
    registerSportsComponents(r);
  });
}

namespace {
// Called from the constructor's initializer list, so registration is done before `h` is
// constructed.
harness::HarnessConfig registered() {
  registerOnce();
  return harness::productAssets();
}
}  // namespace

SportsSceneTest::SportsSceneTest(const std::string& scene) : h(registered()) {
  harness::addManifestStandIns(h.runtime());
  h->scenes().add("MenuScene", [](engine::Runtime&) {});
  h.loadScene(scene);
}

engine::SceneObject& SportsSceneTest::object(const std::string& path) {
  engine::SceneObject* o = h->find(path);
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

std::vector<std::string> SportsSceneTest::unexpectedLogs() const {
  std::vector<std::string> out;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  for (auto& line : h.logs())
    if (line.rfind("Scene loaded", 0) != 0) out.push_back(line);
  return out;
}

void SportsSceneTest::flick(engine::Vec2 from, engine::Vec2 to, int frames) {
  h.pressWorld({from.x, from.y, 0});
  h.frame();
  for (int i = 1; i <= frames; ++i) {
    // With 4 frames the pointer stops at 1/4, 1/2, 3/4 and the full distance, so it already rests
    // on `to` when released.
    engine::Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
    h.moveWorld({p.x, p.y, 0});
    h.frame();
  }
  h.releaseWorld({to.x, to.y, 0});
  h.frame();
}

}  // namespace sports::test
