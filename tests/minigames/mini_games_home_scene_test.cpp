#include <set>

#include "engine/ui/button.h"
#include "engine/render/camera.h"
#include "engine/physics/collider.h"
#include "harness/product_assets.h"
#include "minigames/finding/car_find_game.h"
#include "minigames/letters/touch_letter_manager.h"
#include "minigames/solar/solar_manager.h"
#include "minigames/vehicles/air_ground_sea_manager.h"
#include "minigames_fixture.h"

namespace minigames {
namespace {

const float kStationX[7] = {20.16f, 40.57f, 60.95f, 81.09f, 101.01f, 121.5f, 142.f};
constexpr float kStationY = -0.3084111f;

// The shipped scene files with stand-ins for the generated pictures and sounds.
class MiniGamesSceneTest : public test::MinigamesTest {
 protected:
  MiniGamesSceneTest() : MinigamesTest(harness::productAssets()) {
    harness::addManifestStandIns(h.runtime());
    h->scenes().add("MenuScene", [](engine::Runtime&) {});
  }
  engine::Vec3 camera() { return h->mainCamera()->transform().position(); }
  void click(const std::string& path) {
    engine::SceneObject* o = h->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    o->getComponent<engine::Button>()->onClick.invoke();
  }
  // Lines the games write on purpose.
  std::vector<std::string> faults() {
    std::vector<std::string> out;
    for (const auto& l : h.logs()) {
      bool expected = l.rfind("index1", 0) == 0 || l.rfind("index2", 0) == 0 || l == "hello" || l == "moving" ||
                      l == "a1" || l == "a2" || (l.size() >= 2 && l[0] == 'i' && std::isdigit(l[1])) ||
                      l.rfind("Scene loaded", 0) == 0;
      if (!expected) out.push_back(l);
    }
    return out;
  }
  // Swipes the strip from station `from` to station `to` and lets go there.
  void swipeTo(int to) {
    float dx = (camera().x - kStationX[to]) * 72.f;
    h.dragScreen({640, 200}, {640 + dx, 200}, 20);
    h.frames(2);
  }
};

TEST_F(MiniGamesSceneTest, TheStripLoadsSnapsToEachStationAndEveryGameRuns) {
  h.loadScene("MiniGamesHome");
  EXPECT_TRUE(h->find("Guide")->getComponent<engine::AudioSource>()->isPlaying());
  h.step(6);
  EXPECT_EQ(camera(), (engine::Vec3{20.16f, kStationY, -10}));

  // The letter question has opened one balloon; its press asks the next letter.
  auto& letters = *h->findComponent<TouchLetterManager>();
  int open = -1;
  for (int k = 0; k < 4; ++k)
    if (letters._boxCollider[static_cast<std::size_t>(k)]->enabled()) open = k;
  ASSERT_GE(open, 0);
  h.tapWorld(letters._boxCollider[static_cast<std::size_t>(open)]->transform().position());
  EXPECT_EQ(letters.index, 1);

  for (int s = 1; s < 7; ++s) {
    // A swipe that ends a little short still snaps onto the station.
    swipeTo(s);
    EXPECT_NEAR(camera().x, kStationX[s], 0.6f) << "station " << s;
    EXPECT_FLOAT_EQ(camera().y, kStationY);
  }

  // The correct car cheers; the vehicle parade moves on.
  auto& car = *h->findComponent<CarFindGame>();
  h->mainCamera()->transform().setPosition({kStationX[2], kStationY, -10});
  h.tapWorld(h->find(std::to_string(car.RandomValue + 1))->transform().position());
  EXPECT_EQ(playhouse::SavehomeAudio::instance ? 1 : 0, 1);
  h->mainCamera()->transform().setPosition({kStationX[4], kStationY, -10});
  h.tapWorld(h->find("Plane")->transform().position());
  h.step(2.2);
  EXPECT_TRUE(h->find("Helicopter")->activeSelf());
  EXPECT_EQ(faults(), std::vector<std::string>{});
}

TEST_F(MiniGamesSceneTest, HoldingAKidKeepsTheStripStill) {
  h.loadScene("MiniGamesHome");
  h->mainCamera()->transform().setPosition({kStationX[3], kStationY, -10});
  h.frame();
  engine::Vec3 kid = h->find("Kid2")->transform().position();
  h.dragWorld(kid, {kid.x + 3, kid.y + 1, 0}, 10);
  h.frame();
  EXPECT_FLOAT_EQ(camera().x, kStationX[3]);
  EXPECT_NEAR(h->find("Kid2")->transform().position().x, kid.x + 3, 0.05f);
}

TEST_F(MiniGamesSceneTest, TheSolarSystemShowsAChosenPlanetAndGoesBack) {
  h.loadScene("SolarSystemHome");
  click("Buttons/Saturn Button");
  h.frame();
  EXPECT_TRUE(h->find("Saturn")->activeSelf());
  EXPECT_TRUE(h->find("Saturn Name")->getComponent<engine::AudioSource>()->isPlaying());
  h.step(10.1);
  EXPECT_FALSE(h->find("Saturn")->activeSelf());

  click("Buttons/Back");
  h.step(1.5);
  EXPECT_EQ(h->activeSceneName(), "MiniGamesHome");
  EXPECT_EQ(faults(), std::vector<std::string>{});
}

TEST_F(MiniGamesSceneTest, HomeAndBackLeaveTheStrip) {
  struct Case {
    const char* button;
    const char* scene;
  };
  h->scenes().add("PlayRoomHome", [](engine::Runtime&) {});
  for (Case c : {Case{"Buttons/Home", "MenuScene"}, Case{"Buttons/Back", "PlayRoomHome"},
                 Case{"Buttons/Planets", "SolarSystemHome"}}) {
    h.loadScene("MiniGamesHome");
    click(c.button);
    h.step(1.5);
    EXPECT_EQ(h->activeSceneName(), c.scene) << c.button;
  }
}

TEST_F(MiniGamesSceneTest, ThePlayHouseHasAStationThatOpensTheStrip) {
  h.loadScene("PlayRoomHome");
  click("StartCanvas/MiniGames");
  h.step(1.5);
  EXPECT_EQ(h->activeSceneName(), "MiniGamesHome");
}

}  // namespace
}  // namespace minigames
