// Every bundled scene file builds the same objects, components and field
// values whether the loader reads the file itself or is given the file's
// JSON tree.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

// Each object and component as one line: placement, flags, every field that
// reads back. Built inside an open batch, so nothing wakes and changes them.
std::vector<std::string> describe(harness::Harness& h, const std::function<void(engine::SceneLoader&)>& build) {
  engine::SceneLoader loader(h.runtime());
  h->beginBatch();
  build(loader);
  std::vector<std::string> out;
  auto vec = [](engine::Vec3 v) { return Json::array({v.x, v.y, v.z}).dump(); };
  for (auto* o : h->allObjects()) {
    auto& t = o->transform();
    out.push_back(o->path() + " tag=" + o->tag() + " layer=" + std::to_string(o->layer()) +
                  " active=" + std::to_string(o->activeSelf()) + " survives=" + std::to_string(o->survivesLoads()) +
                  " at=" + vec(t.localPosition()) + " scale=" + vec(t.localScale()) + " turn=" + vec(t.localEulerAngles()));
    for (auto& c : o->components()) {
      std::string line = "  " + c->className() + " enabled=" + std::to_string(c->enabled());
      for (auto& f : c->classInfo()->fields)
        if (f.read) line += " " + f.name + "=" + f.read(*c).dump();
      out.push_back(line);
    }
  }
  for (auto* o : h->allObjects()) h->destroy(*o);
  h->endBatch({});
  h.frame(0);
  return out;
}

TEST(SceneReading, EveryBundledSceneBuildsTheSameFromTheFileAsFromItsTree) {
  harness::Harness h(clitest::bundledConfig());
  const fs::path scenes = clitest::bundledAssets().front() / "scenes";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(scenes)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const Json tree = Json::parse(text.str());
    const std::string label = entry.path().filename().string();

    auto fromFile = describe(h, [&](engine::SceneLoader& l) { l.loadFile(entry.path()); });
    auto fromTree = describe(h, [&](engine::SceneLoader& l) { l.load(tree, label); });

    ASSERT_FALSE(fromFile.empty());
    EXPECT_EQ(fromFile, fromTree);
  }
  EXPECT_GT(files, 10);
}

}  // namespace
