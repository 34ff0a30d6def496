/*
 * Tests three pointer toys in small scenes built in code: litter thrown into a bin, a toy that
 * snaps to its target, and a flag raised by a press. The tests drive the pointer and step
 * simulated time to either side of the moments when something should change. The litter items
 * share one static counter, which picks the list entries that each throw uses.
 */
#include "engine/physics/collider.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_display.h"
#include "playhouse/pointer_world.h"
#include "playhouse/tidy_up/follow_particle.h"
#include "playhouse/tidy_up/follow_target.h"
#include "playhouse/tidy_up/moveelements.h"
#include "playhouse/tidy_up/trashindex_m_anager.h"
#include "playhouse_fixture.h"

namespace playhouse {
namespace {

using test::addHouseCatalogue;
using test::addMainCamera;

const engine::Vec3 kItemStart{-4, 0, 0};
const engine::Vec3 kBin{4, 0, 0};

// Three litter items, one shown at a time; the lists name each item's own
// display and object, and a hint object per item that a throw hides.
void buildTrash(engine::Runtime& rt) {
  addMainCamera(rt);
  addHouseCatalogue(rt);
  auto& counter = rt.createObject("Counter").addComponent<TrashindexMAnager>();
  rt.createObject("Bin").transform().setPosition(kBin);
  auto& poof = rt.createObject("Poof").addComponent<engine::ParticleEffect>();
  std::vector<engine::Ref<engine::SpriteDisplay>> displays;
  std::vector<engine::Ref<engine::SceneObject>> items, hints;
  for (int n = 0; n < 3; ++n) {
    auto& item = rt.createObject("I" + std::to_string(n));
    item.transform().setPosition(kItemStart);
    item.addComponent<engine::BoxCollider>();
    auto& display = item.addComponent<engine::SpriteDisplay>();
    display.color.a = n == 0 ? 1.f : 0.f;
    displays.emplace_back(&display);
    items.emplace_back(&item);
    hints.emplace_back(&rt.createObject("Hint" + std::to_string(n)));
  }
  // A second pass, so that each item is given the complete lists. Throw n fades out display n and
  // hides hint n, but shows item n + 1 and fades in display n + 1, although all four lists start
  // at entry 0.
  for (auto& item : items) {
    auto& m = item->addComponent<moveelements>();
    m.trashbin = rt.find("Bin");
    m.removeOBJ = displays;
    m.setactiveTrueObj = items;
    m.newFadeinOBJ = displays;
    m.setactiveFalseObj = hints;
    m.trashindex = &counter;
    m.trashnameParticle = &poof;
  }
  // All three items lie on the same spot, so the later ones stay inactive until their turn.
  items[1]->setActive(false);
  items[2]->setActive(false);
}

class TrashTest : public test::PlayhouseTest {
 protected:
  TrashTest() {
    loadBuilt("Trash", buildTrash);
    h.clearLogs();
    h->audio().clearPlays();
  }
  float alpha(const std::string& item) { return object(item).getComponent<engine::SpriteDisplay>()->color.a; }
  bool active(const std::string& name) { return object(name).activeSelf(); }
  void stepUntil(double t) {
    h.frameUntil(t);
  }
  // Drags the item and lets it go at exactly `at`; returns the time of the release.
  double letGoAt(const std::string& item, engine::Vec3 at) {
    h.pressWorld(pos(item));
    h.frame();
    h.moveWorld(at);
    h.frame();
    // Placed by hand after the last drag frame, so that the distance to the bin is exact and not
    // what the pointer conversion gave; placed earlier, the item would be moved again by the drag.
    object(item).transform().setPosition(at);
    h.releaseWorld(at);
    h.frame();
    return h->time().time;
  }
};

// The bin is at x = 4, so 2.99 is 1.01 away and 3 is exactly 1: the limit itself still counts as a
// throw. The miss leaves the counter at -1.
TEST_F(TrashTest, AnItemLetGoExactly1_0FromTheBinIsThrownAt1_01ItStays) {
  letGoAt("I0", {2.99f, 0, 0});
  EXPECT_EQ(TrashindexMAnager::trashindex, -1);
  EXPECT_EQ(pos("I0"), (engine::Vec3{2.99f, 0, 0})) << "it stays where it was let go";
  EXPECT_TRUE(object("I0").getComponent<moveelements>()->enabled());
  EXPECT_EQ(playsOf("trashThrowN"), 0);

  letGoAt("I0", {3, 0, 0});

  EXPECT_EQ(TrashindexMAnager::trashindex, 0);
  EXPECT_TRUE(h.logged("NumvertoLoad0"));
  EXPECT_EQ(playsOf("trashThrowN"), 1);
  EXPECT_TRUE(object("Poof").getComponent<engine::ParticleEffect>()->isPlaying());
  EXPECT_FALSE(object("I0").getComponent<moveelements>()->enabled()) << "a thrown item takes no further part";
}

TEST_F(TrashTest, AThrowFadesShowsAndHidesOnTheListsTimeline) {
  double t0 = letGoAt("I0", kBin);

  stepUntil(t0 + 0.5);
  EXPECT_GT(alpha("I0"), 0.f);
  EXPECT_LT(alpha("I0"), 1.f);
  stepUntil(t0 + 0.95);
  EXPECT_FALSE(active("I1"));
  stepUntil(t0 + 1.05);
  EXPECT_FLOAT_EQ(alpha("I0"), 0.f);
  EXPECT_TRUE(active("I1"));
  stepUntil(t0 + 1.15);
  EXPECT_FLOAT_EQ(alpha("I1"), 0.f);
  EXPECT_TRUE(active("Hint0"));
  stepUntil(t0 + 1.25);
  EXPECT_GE(alpha("I1"), 1.f) << "alpha 255 over 2 s is fully visible at once";
  EXPECT_FALSE(active("Hint0"));
  EXPECT_TRUE(active("Hint1"));
}

// Each pass needs the item that the throw before it brought up. The third throw has no entry n + 1
// to show, and the exact list of logs proves that it reported nothing more.
TEST_F(TrashTest, EachThrowUsesTheNextEntriesAndTheLastEndsQuietly) {
  for (int n = 0; n < 3; ++n) {
    std::string item = "I" + std::to_string(n);
    ASSERT_TRUE(active(item)) << item;

    letGoAt(item, kBin);
    h.step(2.5);

    EXPECT_EQ(TrashindexMAnager::trashindex, n);
    EXPECT_FLOAT_EQ(alpha(item), 0.f) << item;
    EXPECT_FALSE(active("Hint" + std::to_string(n)));
    if (n < 2) {
      EXPECT_TRUE(active("I" + std::to_string(n + 1)));
    }
  }
  EXPECT_EQ(h.logs(), (std::vector<std::string>{"NumvertoLoad0", "NumvertoLoad1", "NumvertoLoad2"}));
}

// The counter is static and would outlive the scene, so the load has to reset it. The first
// assertion makes sure it had left -1.
TEST_F(TrashTest, TheCounterStartsAtMinusOneOnEachVisit) {
  letGoAt("I0", kBin);
  ASSERT_EQ(TrashindexMAnager::trashindex, 0);

  h.loadScene("Trash");

  EXPECT_EQ(TrashindexMAnager::trashindex, -1);
}

// Lets the child drag the object it sits on.
class DragAlong : public engine::Component {
 public:
  // Takes no account of FollowTarget, so the tests can tell whether a snapped toy holds its place
  // against the drag.
  void onPointerDrag() override { transform().setPosition(pointerWorldPoint(runtime(), 10)); }
};

const engine::Vec3 kToyStart{-4, 0, 0};
const engine::Vec3 kSpot{3, 1, 0};

class FollowTargetTest : public test::PlayhouseTest {
 protected:
  FollowTargetTest() {
    loadBuilt("Snap", [](engine::Runtime& rt) {
      addMainCamera(rt);
      auto& spot = rt.createObject("Spot");
      spot.transform().setPosition(kSpot);
      spot.transform().setLocalScale({2, 2, 1});
      spot.transform().setRotationZ(30);
      auto& sparkle = rt.createObject("Sparkle");
      sparkle.transform().setPosition({0, -4, 0});
      auto& particle = sparkle.addComponent<engine::ParticleEffect>();
      auto& toy = rt.createObject("Toy");
      toy.transform().setPosition(kToyStart);
      toy.addComponent<engine::BoxCollider>();
      toy.addComponent<DragAlong>();
      auto& follow = toy.addComponent<FollowTarget>();
      follow.traget = {&spot};
      follow.tragetDistanceOffset = 0.5f;
      follow.DropParticle = &particle;
    });
    h.clearLogs();
  }
  FollowTarget& follow() { return *h->findComponent<FollowTarget>(); }
  engine::ParticleEffect& sparkle() { return *object("Sparkle").getComponent<engine::ParticleEffect>(); }
};

// The point (1, 0) is about 2.24 from the target, well beyond the snap distance of 0.5.
TEST_F(FollowTargetTest, LetGoBeforeReachingItsTargetItGoesBackToItsStart) {
  EXPECT_FALSE(sparkle().isPlaying()) << "stopped on start";

  h.dragWorld(kToyStart, {1, 0, 0});

  EXPECT_EQ(pos("Toy"), kToyStart);
  EXPECT_FALSE(follow().reachedTarget);
}

// The point (2.7, 1.2) is about 0.36 from the target, so the snap comes during the drag, before
// the release. The first log line must be that distance, measured before the toy is moved;
// afterwards it would be 0.
TEST_F(FollowTargetTest, OnceWithinTheSnapDistanceItStaysOnItsTargetForGood) {
  h.pressWorld(kToyStart);
  h.frame();
  h.moveWorld({2.7f, 1.2f, 0});
  h.frame();

  EXPECT_TRUE(follow().reachedTarget);
  EXPECT_EQ(pos("Toy"), kSpot);
  EXPECT_EQ(object("Toy").transform().localScale(), (engine::Vec3{2, 2, 1}));
  EXPECT_FLOAT_EQ(object("Toy").transform().rotationZ(), 30.f);
  ASSERT_FALSE(h.logs().empty());
  float logged = std::stof(h.logs().front());
  EXPECT_NEAR(logged, engine::distance(engine::Vec3{2.7f, 1.2f, 0}, kSpot), 1e-4f) << h.logs().front();

  h.moveWorld({-6, -3, 0});
  h.frames(5);
  EXPECT_EQ(pos("Toy"), kSpot) << "it cannot be dragged away";
  h.releaseWorld({-6, -3, 0});
  h.frame();
  EXPECT_EQ(pos("Toy"), kSpot);
  h.step(5);
  EXPECT_EQ(pos("Toy"), kSpot);
  EXPECT_TRUE(follow().reachedTarget);
}

// The drag's release starts the first pass and the tap at the end of the loop starts the second.
// Checks at 1.9 s and 2.1 s put the stop at about 2 s.
TEST_F(FollowTargetTest, EachReleaseOnTheTargetPlaysTheParticleThereForTwoSeconds) {
  h.dragWorld(kToyStart, kSpot);
  ASSERT_TRUE(follow().reachedTarget);

  for (int release = 0; release < 2; ++release) {
    SCOPED_TRACE("release " + std::to_string(release));
    EXPECT_TRUE(sparkle().isPlaying());
    EXPECT_EQ(sparkle().transform().position(), kSpot);
    h.step(1.9);
    EXPECT_TRUE(sparkle().isPlaying());
    h.step(0.2);
    EXPECT_FALSE(sparkle().isPlaying());

    h.tapWorld(kSpot);
  }
}

using PressFlagTest = test::PlayhouseTest;

TEST_F(PressFlagTest, APressRaisesIscorrect) {
  loadBuilt("Press", [](engine::Runtime& rt) {
    addMainCamera(rt);
    auto& o = rt.createObject("Car");
    o.addComponent<engine::BoxCollider>();
    o.addComponent<followParticle>();
  });
  // A tap beside the object comes first, to show that a press elsewhere leaves the flag down.
  h.tapWorld({3, 3, 0});
  EXPECT_FALSE(followParticle::iscorrect);

  h.pressWorld({0, 0, 0});
  h.frame();

  EXPECT_TRUE(followParticle::iscorrect);
}

}  // namespace
}  // namespace playhouse
