#include <gtest/gtest.h>

#include <fstream>

#include "app/placeholder_scenes.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/ui/text.h"
#include "cli_fixture.h"

namespace {

TEST(PlaceholderScenes, EveryHubDestinationIsInTheCatalogue) {
  harness::Harness h(clitest::bundledConfig());

  app::addPlaceholderScenes(h.runtime());

  for (const std::string& name : app::hubScenes())
    EXPECT_TRUE(h->scenes().contains(name)) << name;
  EXPECT_EQ(app::hubScenes().size(), 11u);
}

// Every hub tile opens a scene of its own: none needs a "soon" badge.
TEST(PlaceholderScenes, NoHubDestinationOfTheShippedProgramOpensAStandIn) {
  harness::Harness h(clitest::bundledConfig());

  EXPECT_EQ(app::addPlaceholderScenes(h.runtime()), std::vector<std::string>{});
}

TEST(PlaceholderScenes, EachStandInShowsItsTitleAndItsHomeButtonGoesBackToTheHub) {
  // Only the generated pictures and voices: no room has its scene file, so
  // every hub destination opens its stand-in, and the hub is one made here.
  harness::HarnessConfig config = clitest::bundledConfig();
  // back() picks the generated folder, the second of the two that bundledAssets() returns, so the
  // source folder is out of reach.
  config.assetFolders = {clitest::bundledAssets().back()};
  harness::Harness h(config);
  clitest::installRecordingServices(h.dataFolder());
  // The Home button needs a scene of this name to go to. An empty builder will do, because only
  // the active scene's name is checked afterwards.
  h->scenes().add("MenuScene", [](engine::Runtime&) {});
  std::vector<std::string> added = app::addPlaceholderScenes(h.runtime());
  ASSERT_EQ(added, app::hubScenes()) << "a stand-in for every destination";

  for (const std::string& name : added) {
    h.loadScene(name);
    engine::SceneObject* title = h->find("Canvas/Title");
    engine::SceneObject* home = h->find("Canvas/Home");
    ASSERT_TRUE(title && home) << name;
    EXPECT_FALSE(title->getComponent<engine::Text>()->text.empty()) << name;
    engine::Rect r = home->getComponent<engine::RectTransform>()->screenRect();
    EXPECT_GE(r.width, 200) << name << ": a Home button small fingers can hit";

    // The tap lands on the button's centre: a rect at x 100 with width 200 is hit at x 200.
    h.tapScreen({r.x + r.width / 2, r.y + r.height / 2});
    h.frame();

    EXPECT_EQ(h->activeSceneName(), "MenuScene") << name;
  }
}

TEST(PlaceholderScenes, AScenesOwnFileTakesPrecedence) {
  std::filesystem::path assets = harness::makeTempFolder("playnest-assets");
  std::filesystem::create_directories(assets / "scenes");
  std::ofstream(assets / "scenes" / "Gallery.json") << R"({"objects": []})";
  harness::HarnessConfig config = clitest::bundledConfig();
  // The temporary folder replaces the whole list, so Gallery is the one destination with a scene
  // file.
  config.assetFolders = {assets};
  harness::Harness h(config);

  std::vector<std::string> added = app::addPlaceholderScenes(h.runtime());

  EXPECT_EQ(std::count(added.begin(), added.end(), "Gallery"), 0);
  EXPECT_EQ(std::count(added.begin(), added.end(), "MathQuiz"), 1);
  EXPECT_EQ(h->scenes().file("Gallery"), assets / "scenes" / "Gallery.json");
  std::filesystem::remove_all(assets);
}

}  // namespace
