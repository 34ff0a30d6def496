/*
 * Checks a parade in which pressing the vehicle at the stand makes it drive off and the next one
 * take its place. A press sets static flags that the manager picks up, after which particle
 * bursts, the traffic light, the shown vehicle and its collider change on a fixed timeline: about
 * 1 second, another second, then 5 more until the new vehicle can be pressed. The tests measure
 * that timeline by advancing frames and looking at the scene and the log. As the flags are static,
 * they outlive a scene, and a freshly loaded one has to cope with old values.
 */
#include "engine/render/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_effect.h"
#include "engine/storage/preferences.h"
#include "minigames/vehicles/air_ground_sea_manager.h"
#include "minigames/vehicles/mouse_down_up.h"
#include "minigames_fixture.h"

namespace minigames {
namespace {

using test::addMainCamera;
using test::spriteName;

constexpr double kVehicleFrame = 1.0 / 60;
const engine::Vec3 kStand{-3, -1, 0};

// The effect is kept from playing on its own, so one seen playing was started by a press.
engine::ParticleEffect& effect(engine::Runtime& rt, const std::string& name) {
  auto& p = rt.createObject(name).addComponent<engine::ParticleEffect>();
  p.playOnAwake = false;
  return p;
}

// `count` vehicles at the stand, the first shown and pressable.
void buildParade(engine::Runtime& rt, int count) {
  addMainCamera(rt);
  auto& light = rt.createObject("Light").addComponent<engine::SpriteDisplay>();
  auto& m = rt.createObject("Parade").addComponent<AirGroundSeaManager>();
  m._lights = &light;
  m.lightsSprite = {test::makeSprite(rt, "wait"), test::makeSprite(rt, "go")};
  // The light starts on go, so the test that sees wait after a press knows that it really changed.
  light.sprite = m.lightsSprite[1];
  m._particle = &effect(rt, "Burst1");
  m._particle2 = &effect(rt, "Burst2");
  m._particle3 = &effect(rt, "Smoke");
  for (int v = 0; v < count; ++v) {
    auto& vehicle = rt.createObject("Vehicle" + std::to_string(v));
    vehicle.transform().setPosition(kStand);
    auto& box = vehicle.addComponent<engine::BoxCollider>();
    box.size = {2, 2};
    // Only the vehicle at the front takes presses. All of them share one spot, so further
    // colliders there could catch the press instead.
    box.setEnabled(v == 0);
    auto& press = vehicle.addComponent<mouseDownUp>();
    press.particle = &m._particle->object();
    press.partcile2 = &m._particle2->object();
    press.particle3 = &m._particle3->object();
    // The three lists run in parallel: entry v of each belongs to the same vehicle and must be
    // added in the same pass.
    m._vehicles.emplace_back(&vehicle);
    m._animators.emplace_back(&vehicle.addComponent<engine::Animator>());
    m._colliders.emplace_back(&box);
    vehicle.setActive(v == 0);
  }
}

class VehiclesTest : public test::MinigamesTest {
 protected:
  void load(int count = 4) {
    loadBuilt("Parade", [count](engine::Runtime& rt) { buildParade(rt, count); });
  }
  // The accessors look things up on each call and keep no pointer, because a test may load the
  // scene several times.
  AirGroundSeaManager& m() { return *h->findComponent<AirGroundSeaManager>(); }
  engine::SceneObject& vehicle(int v) { return object("Vehicle" + std::to_string(v)); }
  engine::ParticleEffect& fx(const std::string& name) { return *object(name).getComponent<engine::ParticleEffect>(); }
  bool colliderOn(int v) { return vehicle(v).getComponent<engine::BoxCollider>()->enabled(); }
  // The release comes after the frame and has none of its own, so it is handled in the next one.
  // The frame length follows fps so that the press fits the rate under test.
  void pressVehicle(int fps = 60) {
    h.pressWorld(kStand);
    h.frame(1.f / static_cast<float>(fps));
    h.releaseWorld(kStand);
  }
};

TEST_F(VehiclesTest, APressChangesTheVehicleOnTheOneFiveSecondTimeline) {
  load();
  pressVehicle();
  EXPECT_TRUE(mouseDownUp::istrans);
  h.frame();
  EXPECT_TRUE(h.logged("i1"));
  EXPECT_TRUE(fx("Burst1").isPlaying());
  EXPECT_TRUE(fx("Burst2").isPlaying());
  EXPECT_TRUE(fx("Smoke").isPlaying());
  EXPECT_FALSE(mouseDownUp::isfor);

  // The waits are chained, each measured from the end of the one before: 1 second to the first
  // burst's end, 1 more to the second's, then 5 to the open collider, about 7 in all.
  double first = secondsUntil([&] { return !fx("Burst1").isPlaying(); }, 2);
  EXPECT_NEAR(first, 1.0, 1.5 * kVehicleFrame);
  EXPECT_TRUE(fx("Burst2").isPlaying());
  double second = secondsUntil([&] { return !fx("Burst2").isPlaying(); }, 2);
  EXPECT_NEAR(second, 1.0, 1.5 * kVehicleFrame);
  EXPECT_EQ(spriteName(*m()._lights), "wait");
  EXPECT_FALSE(vehicle(0).activeSelf());
  EXPECT_TRUE(vehicle(1).activeSelf());
  // The new vehicle is already visible but cannot be pressed until the light returns to go.
  EXPECT_FALSE(colliderOn(1));
  double go = secondsUntil([&] { return colliderOn(1); }, 6);
  EXPECT_NEAR(go, 5.0, 1.5 * kVehicleFrame);
  EXPECT_EQ(spriteName(*m()._lights), "go");
}

TEST_F(VehiclesTest, TheDepartingVehicleDrivesOffAtFourUnitsASecondAtAnyFrameRate) {
  for (int fps : {30, 60, 144}) {
    // Clears the flags left by the previous frame rate, which would otherwise carry over into the
    // scene loaded next.
    test::resetMinigameStatics();
    load();
    pressVehicle(fps);
    // Measuring starts after the vehicle is moving and ends about 1.2 seconds after the press,
    // before the change at 2 seconds hides it.
    advance(0.2, fps);
    float x0 = vehicle(0).transform().position().x;
    advance(1.0, fps);
    float x1 = vehicle(0).transform().position().x;
    // Start and end can each fall within a frame, so a frame of travel is allowed: 4 / 30 = 0.133
    // at 30 fps and 0.028 at 144, plus 0.01 for rounding.
    EXPECT_NEAR(x1 - x0, 4.f, 4.f / static_cast<float>(fps) + 0.01f) << fps << " fps";
    EXPECT_FALSE(vehicle(0).getComponent<engine::Animator>()->enabled()) << fps << " fps";
    // The smoke follows 1.2 units behind the vehicle.
    EXPECT_NEAR(fx("Smoke").transform().position().x, x1 - 1.2f, 4.f / static_cast<float>(fps) + 0.01f);
  }
}

TEST_F(VehiclesTest, ASecondPressDuringTheChangeSkipsAVehicleAndLeavesThePressedOneStanding) {
  load();
  pressVehicle();
  advance(0.5);
  // After half a second the vehicle has left the stand and its collider has moved with it, so the
  // press must aim at where it is now.
  engine::Vec3 pressedAt = vehicle(0).transform().position();
  h.pressWorld(pressedAt);
  h.frame();
  h.releaseWorld(pressedAt);
  advance(0.1);
  // Each press moves the index on by one, from 0 to 1 and then to 2. Vehicle 2 therefore appears
  // and vehicle 1 is passed over.
  EXPECT_TRUE(h.logged("i2"));
  engine::Vec3 stays = vehicle(0).transform().position();

  advance(2.5);
  EXPECT_TRUE(vehicle(0).activeSelf());
  // The second press halts the vehicle where it is, and it stays visible there past the time of
  // the change.
  EXPECT_TRUE(test::near(vehicle(0).transform().position(), stays));
  EXPECT_TRUE(vehicle(2).activeSelf());
  EXPECT_FALSE(vehicle(1).activeSelf());
}

TEST_F(VehiclesTest, AfterTheLastVehicleTheParadeStartsAgainWithTheFirstAtItsStand) {
  load(2);
  pressVehicle();
  // Slightly more than 1 + 1 + 5 seconds, so vehicle 1 is open for the next press.
  advance(7.1);
  ASSERT_TRUE(colliderOn(1));
  pressVehicle();
  advance(2.1);
  // With two vehicles the index after 1 wraps to 0.
  EXPECT_TRUE(h.logged("i0"));
  EXPECT_TRUE(vehicle(0).activeSelf());
  EXPECT_FALSE(vehicle(1).activeSelf());
  // Vehicle 0 drove away during the first change, so it has to be put back at the stand before it
  // is shown again.
  EXPECT_TRUE(test::near(vehicle(0).transform().position(), kStand)) << test::show(vehicle(0).transform().position());
  EXPECT_GT(vehicle(1).transform().position().x, kStand.x + 5);
  EXPECT_FALSE(colliderOn(0));
  advance(5.1);
  EXPECT_TRUE(colliderOn(0));
  for (const auto& line : h.logs()) EXPECT_EQ(line.find("AirGroundSeaManager"), std::string::npos) << line;
}

TEST_F(VehiclesTest, AReopenedSceneStartsTheParadeAfreshAndDeletesTheKey) {
  // Both leftovers are planted before loading: a stored index of 5, beyond the four vehicles, and
  // a flag that says a press is under way.
  h->prefs().setInt("i", 5);
  mouseDownUp::istrans = true;
  load();
  EXPECT_FALSE(h->prefs().hasKey("i"));
  advance(1);
  // Had the old flag survived loading, the vehicle would have driven about 4 units in this second
  // without being pressed.
  EXPECT_TRUE(test::near(vehicle(0).transform().position(), kStand));
  EXPECT_FALSE(mouseDownUp::istrans);
  pressVehicle();
  advance(2.1);
  // The first change must lead to vehicle 1, which shows that counting began at 0 and not at the
  // stored 5.
  EXPECT_TRUE(h.logged("i1"));
  EXPECT_TRUE(vehicle(1).activeSelf());
  for (const auto& line : h.logs()) EXPECT_EQ(line.find("AirGroundSeaManager"), std::string::npos) << line;
}

}  // namespace
}  // namespace minigames
