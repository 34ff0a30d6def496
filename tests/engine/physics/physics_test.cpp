// Colliders in scenes: trigger enters on a real drag, pointer callbacks on
// the topmost collider, queries.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/render/sprite_display.h"
#include "harness/harness.h"

using namespace engine;

namespace {

// Records enters and pointer calls in one list, so tests can check their order as well as their
// number.
struct Touches : Component {
  std::vector<std::string> events;
  void onTriggerEnter(Collider& other) override { events.push_back("enter " + other.object().name()); }
  void onPointerPress() override { events.push_back("press"); }
  void onPointerDrag() override { events.push_back("drag"); }
  void onPointerRelease() override { events.push_back("release"); }
};

// Follows the pointer while pressed, like the games' drag pieces.
struct Follow : Component {
  void onPointerDrag() override {
    // Needs a main camera, which the fixture provides. The depth from the conversion is dropped
    // and z set to 0, which keeps the piece in the plane of the other boxes.
    Vec3 w = runtime().mainCamera()->screenToWorld(runtime().input().position());
    transform().setPosition({w.x, w.y, 0});
  }
};

// Gives each test a fresh harness with a main camera already in place, since pointer positions are
// converted between screen and world through it.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    auto& cam = h->createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>();
  }
  // Builds an object with one box collider; the reference stays owned by the scene. The shape is
  // announced after size and trigger flag are written, so the collider is told once both have
  // their final values.
  SceneObject& box(const std::string& name, Vec3 at, bool trigger, Vec2 size = {1, 1}) {
    auto& o = h->createObject(name);
    o.transform().setPosition(at);
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    c.shapeChanged();
    return o;
  }
  harness::Harness h;
};

// One trigger in the pair is enough for both objects to be told. The events are counted, not
// compared as a list, because the number of drag calls depends on the frames the drag takes.
TEST_F(PhysicsTest, DraggingAPieceOntoATriggerEntersOnceForBothObjects) {
  auto& piece = box("Piece", {-4, 0, 0}, false);
  auto& pt = piece.addComponent<Touches>();
  piece.addComponent<Follow>();
  auto& slot = box("S1", {4, 0, 0}, true);
  auto& st = slot.addComponent<Touches>();
  h.frame();

  h.dragWorld({-4, 0, 0}, {4, 0, 0}, 20);
  h.frames(3);

  EXPECT_EQ(std::count(st.events.begin(), st.events.end(), "enter Piece"), 1);
  EXPECT_EQ(std::count(pt.events.begin(), pt.events.end(), "enter S1"), 1);
  EXPECT_EQ(pt.events.front(), "press");
  EXPECT_EQ(std::count(pt.events.begin(), pt.events.end(), "release"), 1);
}

// The boxes overlap by 0.8 for five frames, yet with no trigger in the pair neither side gets an
// enter.
TEST_F(PhysicsTest, TwoSolidCollidersNeverEnter) {
  auto& a = box("A", {0, 0, 0}, false);
  auto& t = a.addComponent<Touches>();
  box("B", {0.2f, 0, 0}, false);

  h.frames(5);

  EXPECT_TRUE(t.events.empty());
}

TEST_F(PhysicsTest, PressGoesToTheTopmostColliderAndReleaseToThePressedOne) {
  auto& back = box("Back", {0, 0, 0}, false, {4, 4});
  auto& front = box("Front", {0, 0, 0}, false, {2, 2});
  // Both boxes cover the pressed point, so the higher sorting order, 5 against 1, decides which
  // one gets the press.
  back.addComponent<SpriteDisplay>().sortingOrder = 1;
  front.addComponent<SpriteDisplay>().sortingOrder = 5;
  auto& bt = back.addComponent<Touches>();
  auto& ft = front.addComponent<Touches>();
  h.frame();

  h.pressWorld({0, 0, 0});
  h.frame();
  // (1.5, 1.5) is outside Front, which reaches 1 from its centre, but inside Back, which reaches
  // 2. A release sent to whatever lies under the pointer would therefore go to Back.
  h.moveWorld({1.5f, 1.5f, 0});
  h.frame();
  h.releaseWorld({1.5f, 1.5f, 0});
  h.frame();

  EXPECT_TRUE(bt.events.empty());
  EXPECT_EQ(ft.events, (std::vector<std::string>{"press", "drag", "release"}));
}

TEST_F(PhysicsTest, ASecondFingerPressesWhatIsUnderItWithoutBreakingTheFirstFingersDrag) {
  auto& piece = box("Piece", {-4, 0, 0}, false);
  auto& pt = piece.addComponent<Touches>();
  piece.addComponent<Follow>();
  auto& key = box("Key", {4, 0, 0}, false);
  auto& kt = key.addComponent<Touches>();
  h.frame();

  h.pressWorld({-4, 0, 0});
  h.frame();
  // The extra finger has its own id and goes down in the same frame in which the first finger
  // moves, so both have to be handled together.
  h->input().extraDown(7, h.toScreen({4, 0, 0}));
  h.moveWorld({-2, 0, 0});
  h.frame();
  h->input().extraUp(7);
  h.moveWorld({0, 0, 0});
  h.frame();
  h.releaseWorld({0, 0, 0});
  h.frame();

  // The second finger does not move, and the first finger's moves must not reach Key, so its list
  // has no drag.
  EXPECT_EQ(kt.events, (std::vector<std::string>{"press", "release"}));
  EXPECT_EQ(pt.events.front(), "press");
  EXPECT_EQ(pt.events.back(), "release");
  EXPECT_EQ(std::count(pt.events.begin(), pt.events.end(), "press"), 1);
  // The piece followed the first finger to its last position, so the drag went on after the second
  // finger was lifted.
  EXPECT_NEAR(piece.transform().position().x, 0.f, 1e-3f);
}

TEST_F(PhysicsTest, ASecondFingerDownAndUpBetweenTwoFramesPressesThenReleasesOnTheNext) {
  auto& key = box("Key", {4, 0, 0}, false);
  auto& kt = key.addComponent<Touches>();
  h.frame();

  // Both calls come before any frame. The tap must not get lost, so the press is delivered in the
  // first frame and the release in the second.
  h->input().extraDown(3, h.toScreen({4, 0, 0}));
  h->input().extraUp(3);
  h.frame();
  // A copy, not a reference: the next frame adds the release to the same list.
  const std::vector<std::string> afterOne = kt.events;
  h.frame();

  EXPECT_EQ(afterOne, (std::vector<std::string>{"press"}));
  EXPECT_EQ(kt.events, (std::vector<std::string>{"press", "release"}));
}

TEST_F(PhysicsTest, DisabledColliderOrInactiveObjectIsNotHit) {
  auto& o = box("A", {0, 0, 0}, false);
  h.frame();
  ASSERT_NE(h->physics().overlapPoint({0, 0}), nullptr);

  // No frame runs between these changes and the queries, so each query has to respect the new
  // state at once.
  o.getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(h->physics().overlapPoint({0, 0}), nullptr);
  // Enabled again first, so that the inactive object is the sole reason for the next miss.
  o.getComponent<BoxCollider>()->setEnabled(true);
  o.setActive(false);
  EXPECT_EQ(h->physics().overlapPoint({0, 0}), nullptr);
}

TEST_F(PhysicsTest, QueriesFollowMovedAndScaledTransformsAndZeroLengthRayIsAPointQuery) {
  auto& o = box("A", {0, 0, 0}, false);
  auto& parent = h->createObject("P");
  o.transform().setParent(&parent.transform());
  // A box of width 1 scaled by 3 around x = 5 covers 3.5 to 6.5: the ray at 6.2 hits, the point at
  // 3.4 misses.
  parent.transform().setLocalScale({3, 1, 1});
  parent.transform().setPosition({5, 0, 0});

  RaycastHit hit = h->physics().raycast({6.2f, 0}, {1, 0}, 0);

  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit.collider->object(), &o);
  EXPECT_EQ(h->physics().overlapPoint({3.4f, 0}), nullptr);
  Rect b = o.getComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(b.x, 3.5f, 1e-4);
  EXPECT_NEAR(b.width, 3.f, 1e-4);
}


TEST_F(PhysicsTest, AColliderMadeATriggerAtRunTimeIsRebuiltAndEnters) {
  auto& a = box("A", {0, 0, 0}, false);
  auto& t = a.addComponent<Touches>();
  auto& b = box("B", {0.2f, 0, 0}, false);
  h.frames(3);
  ASSERT_TRUE(t.events.empty());

  // Written directly, without shapeChanged(): the physics has to notice the new value by itself.
  // The boxes already overlap, so no movement helps it.
  b.getComponent<BoxCollider>()->isTrigger = true;
  h.frames(3);

  EXPECT_EQ(t.events, std::vector<std::string>{"enter B"});
}

TEST_F(PhysicsTest, ATriggerMadeSolidAtRunTimeNoLongerEnters) {
  auto& a = box("A", {-4, 0, 0}, false);
  auto& t = a.addComponent<Touches>();
  auto& b = box("B", {4, 0, 0}, true);
  h.frames(2);

  b.getComponent<BoxCollider>()->isTrigger = false;
  // Gives the change a frame of its own before A arrives, so that A meets a collider already made
  // solid.
  h.frame();
  a.transform().setPosition({4, 0, 0});
  h.frames(3);

  EXPECT_TRUE(t.events.empty());
}

TEST_F(PhysicsTest, PausingWhileHoldingGivesTheHeldObjectItsRelease) {
  auto& piece = box("Piece", {0, 0, 0}, false);
  auto& t = piece.addComponent<Touches>();
  h.frame();
  h.pressWorld({0, 0, 0});
  h.frame();

  // The pause comes while the pointer is still down, so the held object gets its release without
  // the pointer being lifted. The real release after resuming must not add a second one, hence
  // exactly two events.
  h.pause();
  h.frame();
  h.resume();
  h.frames(2);
  h.releaseWorld({0, 0, 0});
  h.frame();

  EXPECT_EQ(t.events, (std::vector<std::string>{"press", "release"}));
}

// Clears a flag of its own on release, as the games' held-piece guards do.
struct HeldFlag : Component {
  // Static, so it can still be read after the scene load has removed the object that set it.
  static inline bool held = false;
  void onPointerPress() override { held = true; }
  void onPointerRelease() override { held = false; }
};

TEST_F(PhysicsTest, ASceneLoadWhileHoldingGivesTheHeldObjectItsReleaseFirst) {
  h->scenes().add("Held", [](Runtime& rt) {
    // The fixture's camera is not marked to survive loads, so this scene needs one of its own for
    // the press.
    auto& cam = rt.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>();
    rt.createObject("Piece").addComponent<BoxCollider>();
    rt.find("Piece")->addComponent<HeldFlag>();
  });
  h->scenes().add("Next", [](Runtime& rt) { rt.createObject("Nothing"); });
  h.loadScene("Held");
  h.pressWorld({0, 0, 0});
  h.frame();
  ASSERT_TRUE(HeldFlag::held);

  // Asked for while the pointer is down. The release must reach the piece before its scene goes,
  // or the flag would stay true with nobody left to clear it.
  h->loadScene("Next");
  h.frame();

  EXPECT_FALSE(HeldFlag::held);
  EXPECT_EQ(h->activeSceneName(), "Next");
  // The new scene has no camera to convert a world position, so the pointer is let go in screen
  // coordinates.
  h.releaseScreen({640, 360});
  h.frame();
  // Resets the shared flag, so that a failure here does not carry over into later tests in the
  // same process.
  HeldFlag::held = false;
}

}  // namespace
