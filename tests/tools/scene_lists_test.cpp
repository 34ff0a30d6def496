// The per-scene file lists a browser fetches before a scene opens: every file
// a scene reads while it loads and plays its first seconds is on its list
// (or on the list every scene shares), so a scene never opens without its
// pictures and sounds. The lists here are made by the same generator from the
// desktop's asset folders, so the paths name the raw files.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/child_chooser.h"
#include "cli_fixture.h"
#include "harness/harness.h"
#include "platform/children.h"
#include "platform/services.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

Json lists() {
  std::ifstream in(PLAYNEST_SCENE_LISTS);
  return Json::parse(in);
}

std::set<std::string> listed(const Json& l, const std::string& scene) {
  std::set<std::string> out;
  for (const auto& f : l["always"]["files"]) out.insert(f.get<std::string>());
  for (const auto& f : l["scenes"][scene]["files"]) out.insert(f.get<std::string>());
  return out;
}

TEST(SceneLists, EveryFileASceneReadsIsOnItsList) {
  const Json l = lists();
  const fs::path scenes = clitest::bundledAssets().front() / "scenes";
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(scenes)) {
    if (entry.path().extension() != ".json") continue;
    const std::string scene = entry.path().stem().string();
    SCOPED_TRACE(scene);
    ASSERT_TRUE(l["scenes"].contains(scene)) << "no list for the scene";
    harness::Harness h(clitest::bundledConfig());
    clitest::installRecordingServices(h.dataFolder());
    // The program has its children: the hub shows the one who plays and, on a tap, the others.
    platform::services().children = std::make_unique<platform::Children>(h.dataFolder());
    std::set<std::string> read;
    h->assets().setResolveWatch([&](const std::string& relative) { read.insert(relative); });

    h.loadScene(scene);
    h.step(3.0);
    if (auto* chooser = h->findComponent<app::ChildChooser>()) {
      chooser->Open();
      h.step(0.5);
    }

    const std::set<std::string> mine = listed(l, scene);
    for (const auto& file : read) EXPECT_TRUE(mine.count(file)) << file << " is read but not listed";
    EXPECT_FALSE(read.empty());
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

// What the hub's first frame needs stays small: only the hub's own files
// besides the shared ones, none of another scene's big sets.
TEST(SceneLists, TheHubsListHoldsNoOtherScenesOwnFiles) {
  const Json l = lists();
  const std::set<std::string> hub = listed(l, "MenuScene");
  std::set<std::string> zone;
  for (const auto& f : l["scenes"]["PlayZoneScene"]["files"]) zone.insert(f.get<std::string>());
  int zoneOnly = 0;
  for (const auto& f : zone) zoneOnly += hub.count(f) ? 0 : 1;

  EXPECT_FALSE(hub.count("video/cartoon_counting.webm")) << "the cartoons are the cartoon room's";
  EXPECT_GT(zoneOnly, 100) << "the Play Zone's letters and voices come with the Play Zone";
}

}  // namespace
