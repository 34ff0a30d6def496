// What keeps colliders' bodies in step with the scene without a pass over
// every collider: moves of ancestors, isTrigger written by any path, and a
// scene's bodies let go whole when the scene goes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"
#include "harness/configure_fields.h"
#include "harness/harness.h"

using namespace engine;

namespace {

// Keeps the names in the order of the calls, so a repeated enter shows up as a second entry.
struct Enters : Component {
  std::vector<std::string> events;
  void onTriggerEnter(Collider& other) override { events.push_back(other.object().name()); }
};

// Turns a miss into the text "nothing", so a failed comparison prints what was found instead of a
// pointer.
std::string nameAt(Runtime& rt, Vec2 p) {
  Collider* c = rt.physics().overlapPoint(p);
  return c ? c->object().name() : "nothing";
}

// References into one case's scene, filled by position; they are valid only as long as that case's
// harness.
struct Family {
  SceneObject& grand;
  SceneObject& parent;
  SceneObject& other;
  SceneObject& piece;
};

TEST(PhysicsSyncTest, AQueryFollowsEveryChangeOfAnAncestor) {
  struct Case {
    const char* what;
    std::function<void(Family&)> change;
    Vec2 now;
  };
  // The piece sits at local x 1. Moving the grandparent to 5 puts it at 6; scaling the parent by 4
  // puts its centre at 4 and widens it fourfold, so 5.5 is inside and 1 is not; a quarter turn
  // puts it at (0, 1); under the other parent at -9 it lands on -8.
  const Case cases[] = {
      {"grandparent moved", [](Family& f) { f.grand.transform().setPosition({5, 0, 0}); }, {6, 0}},
      {"parent scaled", [](Family& f) { f.parent.transform().setLocalScale({4, 4, 1}); }, {5.5f, 0}},
      {"parent turned", [](Family& f) { f.parent.transform().setRotationZ(90); }, {0, 1.2f}},
      {"moved under another parent", [](Family& f) { f.piece.transform().setParent(&f.other.transform(), false); },
       {-8, 0}},
      {"its new parent moved",
       [](Family& f) {
         // Passing false keeps the local position, so the piece ends up 1 to the right of its new
         // parent. The query in between uses up the reparent, so the last move has to be noticed
         // through the new chain of ancestors: 20 + 1 = 21.
         f.other.transform().setParent(&f.grand.transform(), false);
         f.other.transform().setPosition({-20, 0, 0});
         f.piece.transform().setParent(&f.other.transform(), false);
         f.piece.runtime().physics().overlapPoint({0, 0});  // the reparent reaches the world first
         f.other.transform().setPosition({20, 0, 0});
       },
       {21, 0}},
  };
  for (const Case& c : cases) {
    harness::Harness h;
    auto& grand = h->createObject("Grand");
    auto& parent = h->createObject("Parent", &grand);
    auto& other = h->createObject("Other");
    other.transform().setPosition({-9, 0, 0});
    auto& piece = h->createObject("Piece", &parent);
    piece.transform().setLocalPosition({1, 0, 0});
    piece.addComponent<BoxCollider>();
    h.frame();
    // Proves the body exists at its old place before the change; otherwise the later check for
    // "nothing" there could pass for the wrong reason.
    ASSERT_EQ(nameAt(h.runtime(), {1, 0}), "Piece") << c.what;
    Family family{grand, parent, other, piece};

    c.change(family);

    // No frame runs after the change, so the query itself has to bring the body up to date.
    EXPECT_EQ(nameAt(h.runtime(), c.now), "Piece") << c.what;
    EXPECT_EQ(nameAt(h.runtime(), {1, 0}), "nothing") << c.what;
  }
}

// The replay tool and the scene loader write fields through the class
// description; a copy writes them field by field.
TEST(PhysicsSyncTest, IsTriggerWrittenByAnyPathIsSeenAtTheNextStep) {
  struct Case {
    const char* what;
    std::function<void(BoxCollider& target, BoxCollider& trigger)> write;
  };
  const Case cases[] = {
      {"assigned", [](BoxCollider& t, BoxCollider&) { t.isTrigger = true; }},
      {"as a scene field", [](BoxCollider& t, BoxCollider&) { harness::configure(t, {{"isTrigger", true}}); }},
      {"copied from another collider",
       [](BoxCollider& t, BoxCollider& from) {
         // Copies through the field description, from the far trigger to the target. The clone map
         // is empty because a bool refers to no other object.
         const FieldInfo* f = t.classInfo()->field("isTrigger");
         f->copy(from, t, CloneMap{});
       }},
  };
  for (const Case& c : cases) {
    harness::Harness h;
    auto& a = h->createObject("A");
    a.addComponent<BoxCollider>();
    auto& seen = a.addComponent<Enters>();
    auto& b = h->createObject("B");
    // An offset of 0.2 makes A and B overlap from the start, so the change of isTrigger is what
    // can produce an enter, not a movement.
    b.transform().setPosition({0.2f, 0, 0});
    auto& target = b.addComponent<BoxCollider>();
    auto& far = h->createObject("Far");
    // The copy source is already a trigger, so it stands far from A and cannot add an event of its
    // own.
    far.transform().setPosition({50, 0, 0});
    auto& source = far.addComponent<BoxCollider>();
    source.isTrigger = true;
    h.frames(3);
    // Two solid colliders overlap here without an enter, which rules out an event left over from
    // before the write.
    ASSERT_TRUE(seen.events.empty()) << c.what;

    c.write(target, source);
    h.frames(3);

    EXPECT_TRUE(target.isTrigger) << c.what;
    EXPECT_EQ(seen.events, std::vector<std::string>{"B"}) << c.what;
  }
}

// An enter belongs to an overlap as the steps see it. Off and on again between two steps leaves
// one event; staying off for three frames ends the overlap, so turning it on again gives a second.
TEST(PhysicsSyncTest, ATriggerTurnedOffAndOnBetweenStepsDoesNotEnterAgain) {
  harness::Harness h;
  auto& a = h->createObject("A");
  a.addComponent<BoxCollider>();
  auto& seen = a.addComponent<Enters>();
  auto& b = h->createObject("B");
  b.transform().setPosition({0.2f, 0, 0});
  auto& trigger = b.addComponent<BoxCollider>();
  trigger.isTrigger = true;
  h.frames(3);
  ASSERT_EQ(seen.events, std::vector<std::string>{"B"});

  trigger.isTrigger = false;
  h->physics().overlapPoint({30, 30});  // the flip reaches the world before the step
  trigger.isTrigger = true;
  h.frames(3);
  // Copied here because the same list goes on growing in the second half of the test.
  std::vector<std::string> afterFlicker = seen.events;
  trigger.isTrigger = false;
  h.frames(3);
  trigger.isTrigger = true;
  h.frames(3);

  EXPECT_EQ(afterFlicker, std::vector<std::string>{"B"});
  EXPECT_EQ(seen.events, (std::vector<std::string>{"B", "B"}));
}

// Lays n triggers along y = 0 at x = 0, 2, 4 and so on, so number i sits at 2 * i: old5 is at 10,
// new2 at 4.
void grid(Runtime& rt, const std::string& prefix, int n) {
  for (int i = 0; i < n; ++i) {
    auto& o = rt.createObject(prefix + std::to_string(i));
    o.transform().setPosition({static_cast<float>(i) * 2, 0, 0});
    o.addComponent<BoxCollider>().isTrigger = true;
  }
}

TEST(PhysicsSyncTest, AfterASwitchOnlyTheNewScenesCollidersAnswerAndTouch) {
  harness::Harness h;
  h->scenes().add("Old", [](Runtime& rt) { grid(rt, "old", 40); });
  h->scenes().add("New", [](Runtime& rt) {
    grid(rt, "new", 3);
    auto& mover = rt.createObject("Mover");
    // Starts 5 above the row, so the mover touches no trigger until the test moves it.
    mover.transform().setPosition({0, 5, 0});
    mover.addComponent<BoxCollider>();
    mover.addComponent<Enters>();
  });
  h.loadScene("Old");
  ASSERT_EQ(nameAt(h.runtime(), {10, 0}), "old5");

  h.loadScene("New");
  SceneObject* mover = h->find("Mover");
  // Lands exactly on new1; its neighbours are 2 away on either side, so one enter is expected.
  // Anything named old in the list would be a body left from the first scene.
  mover->transform().setPosition({2, 0, 0});
  h.frames(3);

  // Three triggers and the mover; the 40 bodies of the old scene must not be counted.
  EXPECT_EQ(h->physics().world().size(), 4u);
  EXPECT_EQ(nameAt(h.runtime(), {10, 0}), "nothing");
  EXPECT_EQ(nameAt(h.runtime(), {4, 0}), "new2");
  EXPECT_EQ(mover->getComponent<Enters>()->events, std::vector<std::string>{"new1"});
}

TEST(PhysicsSyncTest, ACollidingSurvivorKeepsItsBodyAcrossASwitch) {
  harness::Harness h;
  h->scenes().add("Old", [](Runtime& rt) {
    grid(rt, "old", 5);
    auto& keeper = rt.createObject("Keeper");
    keeper.transform().setPosition({0, 7, 0});
    keeper.addComponent<BoxCollider>();
    keeper.addComponent<Enters>();
    // Takes the keeper out of the old scene's fate: its five neighbours go with the switch while
    // its own body has to stay usable.
    keeper.setSurvivesLoads(true);
  });
  h->scenes().add("New", [](Runtime& rt) { grid(rt, "new", 2); });
  h.loadScene("Old");
  // Lets the keeper take part in a frame of the old scene before the switch.
  h.frame();

  h.loadScene("New");
  SceneObject* keeper = h->find("Keeper");
  ASSERT_NE(keeper, nullptr);
  // At 0.8 above new1 the two boxes still overlap, which gives the enter checked below.
  keeper->transform().setPosition({2, 0.8f, 0});
  h.frames(3);

  EXPECT_EQ(h->physics().world().size(), 3u);
  // This point is 0.2 above the keeper's centre but 1 above new1's, outside that box, so new1
  // cannot answer in its place.
  EXPECT_EQ(nameAt(h.runtime(), {2, 1.0f}), "Keeper");
  EXPECT_EQ(keeper->getComponent<Enters>()->events, std::vector<std::string>{"new1"});
}

}  // namespace
