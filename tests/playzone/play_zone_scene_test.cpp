#include <fstream>
#include <set>

#include "app/app_components.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/scene_catalogue.h"
#include "harness/product_assets.h"
#include "playzone/colours/color_match.h"
#include "playzone/hub/menu_tween_manager.h"
#include "playzone_fixture.h"

namespace playzone::test {
namespace {

using harness::productAssets;

// The Play Zone scene file as the program loads it, with stand-ins for the
// generated pictures and sounds under the names of the asset manifests (so a
// name missing from a manifest refuses the scene).
class PlayZoneSceneTest : public ::testing::Test {
 protected:
  PlayZoneSceneTest() : h(productAssets()), svc(h) {
    registerOnce();
    app::registerAppComponents(engine::Registry::global());
    resetStatics();
    harness::addManifestStandIns(h.runtime());
    // The hub's own file needs the desktop program's components; a stand-in receives the way back.
    h->scenes().add("MenuScene", [](engine::Runtime&) {});
    h.loadScene("PlayZoneScene");
  }
  ~PlayZoneSceneTest() override { resetStatics(); }

  engine::Vec2 centreOf(const std::string& path) {
    engine::SceneObject* o = h->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void tap(const std::string& path) {
    h.tapScreen(centreOf(path));
    h.step(1.2);
  }

  harness::Harness h;
  platform::test::HarnessServices svc;
};

TEST_F(PlayZoneSceneTest, LoadsWithEveryActivityAndRunsWithoutAFault) {
  h.step(5);

  std::vector<std::string> unexpected;
  for (auto& line : h.logs())
    if (line.rfind("Main transform(", 0) != 0) unexpected.push_back(line);
  EXPECT_EQ(h->activeSceneName(), "PlayZoneScene");
  std::string lines;
  for (auto& line : unexpected) lines += "\n  " + line;
  EXPECT_TRUE(unexpected.empty()) << "unexpected log lines:" << lines;
  std::set<std::string> classes;
  for (auto* o : h->allObjects())
    for (auto& c : o->components()) classes.insert(c->className());
  for (const char* cls : {"MenuTweenManager", "EventsManager", "SoundManagerPlayZone", "PhoneticsScrollview",
                          "ColorsCardsScrollview", "ShapeWords", "AnimalWords", "ScalemanagerABC", "ScaleManagerNumbers",
                          "ScaleManagerShape", "countingManager", "ColorLearn", "ColorMatch", "PairColors", "PairShapes",
                          "MenuAnimations", "RandomAnimation", "MenuManagerPlayZone", "ReviewManagers"})
    EXPECT_TRUE(classes.count(cls)) << cls;
  EXPECT_EQ(h->mainCamera()->orthographicSize, 5.f);
}

TEST_F(PlayZoneSceneTest, LetterSoundsOpenFromTheMenusAndASwipeSpeaksTheCardInView) {
  h.step(0.5);
  tap("Canvas/MainMenu/OpenAlphabet");
  tap("Canvas/AlphabetMenu/Tile2");
  h->audio().clearPlays();

  engine::Vec2 view = centreOf("Canvas/LetterSounds/View");
  h.dragScreen(view + engine::Vec2{200, 0}, view - engine::Vec2{250, 0}, 12);
  h.frame();
  h.step(2);

  EXPECT_EQ(MenuTweenManager::isStartedAlphabet, 2);
  ASSERT_EQ(h->audio().plays().size(), 1u);
  EXPECT_EQ(h->audio().plays()[0].clip, "sound_B");
  EXPECT_EQ(PhoneticsScrollview::position, 1);
}

TEST_F(PlayZoneSceneTest, LetterBoardSpeaksATappedLetter) {
  h.step(0.5);
  tap("Canvas/MainMenu/OpenAlphabet");
  tap("Canvas/AlphabetMenu/Tile0");
  h->audio().clearPlays();

  tap("Canvas/LettersBoard/Item2");

  ASSERT_FALSE(h->audio().plays().empty());
  EXPECT_EQ(h->audio().plays()[0].clip, "letter_C");
}

TEST_F(PlayZoneSceneTest, TapOnAnAnimalPicturePlaysItsCall) {
  h.step(0.5);
  tap("Canvas/MainMenu/OpenAnimals");
  tap("Canvas/AnimalsMenu/Tile0");
  h->audio().clearPlays();

  tap("Canvas/Animals/View/Content/Card0");

  EXPECT_TRUE(h.logged("Animal"));
  ASSERT_EQ(h->audio().plays().size(), 1u);
  EXPECT_EQ(h->audio().plays()[0].clip, "call_cat");
}

TEST_F(PlayZoneSceneTest, BlobDraggedOntoTheFirstPictureMatchesIt) {
  h.step(0.5);
  tap("Canvas/MainMenu/OpenColours");
  tap("Canvas/ColoursMenu/Tile2");
  h.step(2);
  engine::Vec2 blob = centreOf("Canvas/ColourDrag/Blob");
  engine::Vec2 picture = centreOf("Canvas/ColourDrag/Track/Picture0");

  h.dragScreen(blob, picture - engine::Vec2{10, 30}, 12);
  h.step(0.5);

  EXPECT_TRUE(h.logged("Hey"));
  EXPECT_EQ(h->find("Canvas/ColourDrag/Blob")->getComponent<ColorMatch>()->step(), 1);
  EXPECT_EQ(h->audio().playsOf("color_red").size(), 1u);
  EXPECT_NEAR(centreOf("Canvas/ColourDrag/Blob").y, 360 - 1.7f * 72, 0.5f) << "back home below the pictures";
}

}  // namespace
}  // namespace playzone::test
