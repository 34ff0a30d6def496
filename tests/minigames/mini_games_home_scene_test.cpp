#include <cmath>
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

// Camera x at rest for each station, indexed from 0. Neighbours are about 20 units apart, and the
// swipe distances and the touch radius below rely on that spacing.
const float kStationX[8] = {20.16f, 40.57f, 60.95f, 81.09f, 101.01f, 121.5f, 142.f, 162.45f};
constexpr float kStationY = -0.3084111f;

// The shipped scene files with stand-ins for the generated pictures and sounds.
class MiniGamesSceneTest : public test::MinigamesTest {
 protected:
  // The empty MenuScene gives the Home button a scene to load without bringing in the real menu.
  MiniGamesSceneTest() : MinigamesTest(harness::productAssets()) {
    harness::addManifestStandIns(h.runtime());
    h->scenes().add("MenuScene", [](engine::Runtime&) {});
  }
  engine::Vec3 camera() { return h->mainCamera()->transform().position(); }
  // Invokes the handler directly, so neither the camera position nor anything drawn over the
  // button matters. A wrong path throws with its name instead of dereferencing null.
  void click(const std::string& path) {
    engine::SceneObject* o = h->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    o->getComponent<engine::Button>()->onClick.invoke();
  }
  // Lines the games write on purpose.
  std::vector<std::string> faults() {
    // Collects each log line that matches no expected pattern. Returning the lines rather than a
    // count makes a failed comparison print them. The size test comes before l[1] is read, so a
    // one-letter line is handled.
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
    // At 720 pixels for a view 10 units tall, one unit is 72 pixels. Going from 20.16 to 40.57
    // gives dx = -20.41 * 72, about -1470: the finger moves left to bring the camera right.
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
  // Stays -1 when no balloon collider is enabled, and the assertion then stops the test before the
  // value is used as an index.
  int open = -1;
  for (int k = 0; k < 4; ++k)
    if (letters._boxCollider[static_cast<std::size_t>(k)]->enabled()) open = k;
  ASSERT_GE(open, 0);
  h.tapWorld(letters._boxCollider[static_cast<std::size_t>(open)]->transform().position());
  EXPECT_EQ(letters.index, 1);

  for (int s = 1; s < 7; ++s) {
    // A swipe that ends a little short still snaps onto the station.
    swipeTo(s);
    // Only two frames have run since the release, so x may still be 0.6 units off, while y must
    // not have changed at all.
    EXPECT_NEAR(camera().x, kStationX[s], 0.6f) << "station " << s;
    EXPECT_FLOAT_EQ(camera().y, kStationY);
  }

  // The correct car cheers; the vehicle parade moves on.
  auto& car = *h->findComponent<CarFindGame>();
  // The camera is put at the station first so that the tapped world point is on screen.
  h->mainCamera()->transform().setPosition({kStationX[2], kStationY, -10});
  // RandomValue counts from 0 while the car objects are named from "1", so value 0 means the
  // object "1".
  h.tapWorld(h->find(std::to_string(car.RandomValue + 1))->transform().position());
  EXPECT_EQ(playhouse::SavehomeAudio::instance ? 1 : 0, 1);
  h->mainCamera()->transform().setPosition({kStationX[4], kStationY, -10});
  h.tapWorld(h->find("Plane")->transform().position());
  h.step(2.2);
  EXPECT_TRUE(h->find("Helicopter")->activeSelf());
  EXPECT_EQ(faults(), std::vector<std::string>{});
}

// The station the camera rests on, -1 between stations.
int stationAt(float x) {
  // The tolerance is a thousandth of a unit, so a camera that is still gliding counts as between
  // stations: 40.5705 gives 1, but 40.58 gives -1.
  for (int s = 0; s < 8; ++s)
    if (std::fabs(x - kStationX[s]) < 1e-3f) return s;
  return -1;
}

// What a child can touch at a station: every enabled collider of an active object near it.
std::vector<engine::Collider*> touchables(engine::Runtime& rt, float stationX) {
  // Ten units is about half the gap between stations, which keeps out the objects of the
  // neighbouring games.
  std::vector<engine::Collider*> out;
  for (engine::Collider* c : rt.findComponents<engine::Collider>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (std::fabs(c->transform().position().x - stationX) < 10) out.push_back(c);
  }
  return out;
}

// Compares all four edges, with a little slack so that float rounding on a shared edge does not
// count as sticking out.
bool inside(engine::Rect inner, engine::Rect outer) {
  constexpr float e = 1e-3f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
         inner.y + inner.height <= outer.y + outer.height + e;
}

// The desktop draws the 16:9 canvas letterboxed in any window; these are the
// pictures a 16:9, a 4:3 and a 21:9 window give the strip.
struct Window {
  // The name gives the window, the numbers give the 16:9 picture inside it: a 1024x768 window
  // leaves 1024x576, and 2520x1080 leaves 1920x1080.
  const char* name;
  int width, height;
};
const Window kWindows[] = {{"16:9 1280x720", 1280, 720}, {"4:3 1024x768", 1024, 576}, {"21:9 2520x1080", 1920, 1080}};

// The flicks form one journey: each starts where the last one came to rest, negative ones going
// forward and positive ones back. Changing their order changes which stations are visited. The
// scene is loaded again for each window size.
TEST_F(MiniGamesSceneTest, EverySwipeComesToRestWithOneGameWholeInView) {
  // Flicks a child makes, in screen widths (735 px of a 1280 window and so on).
  const float flicks[] = {-0.574f, -0.574f, -0.469f, -0.469f, -0.703f, -0.469f, 0.3f, -0.25f, -0.9f, -0.9f, 0.574f};
  for (const Window& w : kWindows) {
    h->setScreenSize(w.width, w.height);
    h.loadScene("MiniGamesHome");
    h.step(4);
    float px = static_cast<float>(w.width);
    for (float f : flicks) {
      float y = static_cast<float>(w.height) * 0.3f;
      // Starting at 0.8 of the width leaves room for long leftward flicks. At 1280 pixels, -0.574
      // runs from x 1024 to about 289.
      h.dragScreen({px * 0.8f, y}, {px * 0.8f + f * px, y}, 8);
      h.step(1.5);
      int s = stationAt(camera().x);
      // Must be an assertion, because s indexes the station table next and -1 would read outside
      // it.
      ASSERT_GE(s, 0) << w.name << ": flick " << f << " left the camera at x " << camera().x;
      engine::Rect view = h->mainCamera()->worldViewRect();
      for (engine::Collider* c : touchables(h.runtime(), kStationX[s]))
        EXPECT_TRUE(inside(c->bounds(), view)) << w.name << ": " << c->object().name() << " at station " << s
                                               << " is cut off";
    }
  }
}

TEST_F(MiniGamesSceneTest, TheNextAnswerCarIsWholeInViewAfterARightAnswer) {
  for (const Window& w : kWindows) {
    h->setScreenSize(w.width, w.height);
    h.loadScene("MiniGamesHome");
    h.step(1);
    // Swipe over to the car park the way a child does.
    float dx = (camera().x - kStationX[2]) * static_cast<float>(w.height) / 10.f;
    // A tenth of the height is one unit in pixels. The factor 0.93 stops the swipe 7% short, about
    // 2.9 of the 40.8 units from station 0 to 2, so the strip has to cover the rest itself.
    h.dragScreen({static_cast<float>(w.width) * 0.9f, 100}, {static_cast<float>(w.width) * 0.9f + dx * 0.93f, 100}, 12);
    h.step(4.5);
    ASSERT_EQ(stationAt(camera().x), 2) << w.name;
    for (int round = 0; round < 5; ++round) {
      auto& car = *h->findComponent<CarFindGame>();
      // Reads RandomValue on each call, so after the tap and the wait the same lambda yields the
      // car of the next question.
      auto answer = [&car] { return car.Colliders[static_cast<std::size_t>(car.RandomValue)].tryGet(); };
      ASSERT_TRUE(answer());
      h.tapWorld(answer()->transform().position());
      h.step(4.5);
      engine::Rect view = h->mainCamera()->worldViewRect();
      engine::Rect b = answer()->bounds();
      EXPECT_TRUE(inside(b, view)) << w.name << " round " << round << ": car " << car.RandomValue << " at x " << b.x
                                   << ".." << b.x + b.width << ", view " << view.x << ".." << view.x + view.width;
      // The picture is checked as well as the collider, since the two rectangles need not be the
      // same size.
      const auto& picture = car.CorrectRenderer[static_cast<std::size_t>(car.RandomValue)];
      EXPECT_TRUE(inside(picture->worldBounds(), view)) << w.name << " round " << round;
    }
  }
}

TEST_F(MiniGamesSceneTest, HoldingAKidKeepsTheStripStill) {
  h.loadScene("MiniGamesHome");
  h->mainCamera()->transform().setPosition({kStationX[3], kStationY, -10});
  h.frame();
  // Taken before the drag, as both the drag target and the final check are measured from where the
  // kid stood.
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
  // Just over ten seconds after the choice, the planet has to be hidden again without another
  // click.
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
  // An empty scene will do here, because only the name of the active scene is compared.
  h->scenes().add("PlayRoomHome", [](engine::Runtime&) {});
  for (Case c : {Case{"Buttons/Home", "MenuScene"}, Case{"Buttons/Back", "PlayRoomHome"},
                 Case{"Buttons/Planets", "SolarSystemHome"}}) {
    // Each button leaves the strip, so every case has to load it afresh.
    h.loadScene("MiniGamesHome");
    click(c.button);
    h.step(1.5);
    EXPECT_EQ(h->activeSceneName(), c.scene) << c.button;
  }
}

TEST_F(MiniGamesSceneTest, ThePlayHouseHasAStationThatOpensTheStrip) {
  // Loads the real play house, since the button clicked next has to exist in it.
  h.loadScene("PlayRoomHome");
  click("StartCanvas/MiniGames");
  h.step(1.5);
  EXPECT_EQ(h->activeSceneName(), "MiniGamesHome");
}

}  // namespace
}  // namespace minigames
