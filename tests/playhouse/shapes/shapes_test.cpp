/*
 * Runs the shape-matching board in a test scene and checks it against simulated time: a shape
 * dragged onto its outline raises a static flag, and speech, animation, particles and the switch
 * to the next outline follow at set moments. Everything is joined by index, so slot k means
 * S(k+1), Qk, kFlags[k] and row k of kOutlineSlots. The drag helper returns with the pointer still
 * down, which leaves each test to choose where to let go. A release reads the flags, not the place
 * where the shape is.
 */
#include "playhouse/shapes/shapes_manager.h"

#include "engine/render/animator.h"
#include "engine/render/particle_effect.h"
#include "playhouse/shapes/shapes_question_manager.h"
#include "playhouse_fixture.h"

namespace playhouse {
namespace {

using test::addHouseCatalogue;
using test::addMainCamera;

// Slot k has the flag is(k+1), while the class suffix is k, with none for slot 0. Static members
// give plain bool pointers, so a test can read or raise a flag without finding the outline object.
bool* const kFlags[12] = {&ShapesQuestionManager::is1,    &ShapesQuestionManager1::is2,  &ShapesQuestionManager2::is3,
                          &ShapesQuestionManager3::is4,   &ShapesQuestionManager4::is5,  &ShapesQuestionManager5::is6,
                          &ShapesQuestionManager6::is7,   &ShapesQuestionManager7::is8,  &ShapesQuestionManager8::is9,
                          &ShapesQuestionManager9::is10,  &ShapesQuestionManager10::is11, &ShapesQuestionManager11::is12};

// The spoken shape index of each slot, or -1 for none.
const int kShapeSay[12] = {9, 11, -1, 0, -1, 6, 8, 1, 2, 3, 7, 10};

engine::AnimatorState state(const char* name) {
  engine::AnimatorState s;
  s.name = name;
  s.loop = true;
  return s;
}

engine::Vec3 shapeStart(int k) { return {-7.4f + 1.35f * static_cast<float>(k), -3.5f, 0}; }
// Four columns, filled left to right and then downwards: k = 5 is column 1, row 1, giving (-1,
// 1.5). Entry 12 would open a fourth row, so it has a place of its own.
engine::Vec3 outlinePos(int k) {
  if (k == 12) return {6, 3, 0};
  return {-3.f + 2.f * static_cast<float>(k % 4), 3.f - 1.5f * static_cast<float>(k / 4), 0};
}

// Takes the class name from the slot table, so the tests follow that table. The cast is unchecked:
// a row must name a class derived from ShapesQuestionManagerBase.
ShapesQuestionManagerBase& addOutlineManager(engine::SceneObject& o, int slot) {
  const engine::ClassInfo* info = engine::Registry::global().find(kOutlineSlots[slot].className);
  if (!info) throw std::logic_error("outline class not registered");
  return static_cast<ShapesQuestionManagerBase&>(o.addComponent(info->create(), info));
}

// Twelve shapes in a row at the bottom, thirteen outlines above (only the
// first active), every outline manager given the same lists.
void buildBoard(engine::Runtime& rt) {
  addMainCamera(rt);
  addHouseCatalogue(rt);
  auto& burst = rt.createObject("Burst").addComponent<engine::ParticleEffect>();
  std::vector<engine::Ref<engine::Animator>> shapeAnims;
  std::vector<engine::Ref<engine::SceneObject>> shapes, outlines;
  // Runs to 12 inclusive because the outline list is one longer than the shape list; the last
  // outline gets neither a shape nor a manager.
  for (int k = 0; k <= 12; ++k) {
    auto& q = rt.createObject("Q" + std::to_string(k));
    q.transform().setPosition(outlinePos(k));
    q.transform().setRotationZ(10);
    q.setActive(k == 0);
    outlines.emplace_back(&q);
    if (k == 12) continue;
    auto& shape = rt.createObject("S" + std::to_string(k + 1));
    shape.transform().setPosition(shapeStart(k));
    shape.addComponent<engine::BoxCollider>().size = {1, 1};
    auto& anim = shape.addComponent<engine::Animator>();
    anim.states = {state("Idle"), state("Shapes")};
    shape.addComponent<ShapesManager>().DropObject = &q;
    shapeAnims.emplace_back(&anim);
    shapes.emplace_back(&shape);
  }
  // A second pass, since each manager is given the complete lists, and these are full only after
  // the first loop.
  for (int k = 0; k < 12; ++k) {
    auto& q = *outlines[k];
    auto& trigger = q.addComponent<engine::BoxCollider>();
    trigger.size = {1.2f, 1.2f};
    trigger.isTrigger = true;
    q.addComponent<engine::Animator>().states = {state("Idle"), state("Questions")};
    auto& m = addOutlineManager(q, k);
    m.shapeAnimator = shapeAnims;
    m.QuestionSprites = outlines;
    m.Shapes = shapes;
    m._particle = &burst;
  }
}

class ShapesTest : public test::PlayhouseTest {
 protected:
  ShapesTest() { loadBuilt("Shapes", buildBoard); }

  void stepUntil(double t) {
    h.frameUntil(t);
  }
  engine::Animator& animatorOf(const std::string& name) { return *object(name).getComponent<engine::Animator>(); }
  bool active(const std::string& name) { return object(name).activeSelf(); }
  std::string shape(int k) { return "S" + std::to_string(k + 1); }
  std::string outline(int k) { return "Q" + std::to_string(k); }

  // Presses the shape, moves the pointer onto `to` and holds it there until
  // some outline flag rises (or 30 frames pass); returns the time of the touch.
  double dragOnto(const std::string& name, engine::Vec3 to) {
    h.pressWorld(pos(name));
    h.frame();
    h.moveWorld(to);
    // A flag still up from an earlier touch would end this wait on its first frame, so no outline
    // may be accepting when the drag begins.
    for (int i = 0; i < 30; ++i) {
      h.frame();
      if (ShapesManager::anyOutlineAccepting()) return h->time().time;
    }
    return -1;
  }
};

// Plays all twelve slots on one board, so each pass needs the one before it to have shown its
// outline. Events are checked 0.05 s before and after they are due: the outline's animation at 1
// s, the shape's animation at 2 s, the clean-up at 4 s.
TEST_F(ShapesTest, TheTwelveSlotsInOrderFollowTheTimelineOfTheirRow) {
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k) + " (" + kOutlineSlots[k].className + ")");
    h->audio().clearPlays();
    ASSERT_TRUE(active(outline(k)));

    double t0 = dragOnto(shape(k), outlinePos(k));

    ASSERT_GT(t0, 0) << "no trigger enter";
    EXPECT_TRUE(*kFlags[k]);
    EXPECT_EQ(played(), std::vector<std::string>({"drag", "kidsCheering"}));
    EXPECT_FLOAT_EQ(object(shape(k)).transform().rotationZ(), 10.f) << "the shape takes the outline's rotation";

    stepUntil(t0 + 0.95);
    EXPECT_NE(animatorOf(outline(k)).currentState(), "Questions");
    stepUntil(t0 + 1.05);
    EXPECT_EQ(animatorOf(outline(k)).currentState(), "Questions");
    // Other clips are left out of the comparison; slots 2 and 4, marked -1, must add no spoken
    // clip.
    std::vector<std::string> spoken;
    for (auto& c : played())
      if (c.rfind("ShapeSaying", 0) == 0) spoken.push_back(c);
    if (kShapeSay[k] >= 0)
      EXPECT_EQ(spoken, std::vector<std::string>({"ShapeSaying" + std::to_string(kShapeSay[k])}));
    else
      EXPECT_TRUE(spoken.empty()) << spoken.front();

    stepUntil(t0 + 1.95);
    EXPECT_FALSE(animatorOf(shape(k)).enabled());
    stepUntil(t0 + 2.05);
    EXPECT_TRUE(animatorOf(shape(k)).enabled());
    EXPECT_EQ(animatorOf(shape(k)).currentState(), "Shapes");
    EXPECT_TRUE(object("Burst").getComponent<engine::ParticleEffect>()->isPlaying());

    h.releaseWorld(outlinePos(k));
    h.frame();
    EXPECT_TRUE(test::near(pos(shape(k)), outlinePos(k))) << test::show(pos(shape(k)));

    stepUntil(t0 + 3.95);
    EXPECT_TRUE(*kFlags[k]);
    EXPECT_TRUE(active(shape(k)));
    stepUntil(t0 + 4.05);
    EXPECT_FALSE(*kFlags[k]);
    EXPECT_FALSE(active(shape(k)));
    EXPECT_FALSE(active(outline(k)));
    EXPECT_TRUE(active(outline(k + 1)));
    EXPECT_FALSE(object("Burst").getComponent<engine::ParticleEffect>()->isPlaying());
  }
  EXPECT_TRUE(active("Q12")) << "after the last shape the thirteenth entry shows";
}

// S2 belongs to Q1, so touching Q0 raises no flag and dragOnto runs out its 30 frames.
TEST_F(ShapesTest, AShapeOfAnotherNameGetsNoCheerAndJumpsBack) {
  double t0 = dragOnto("S2", outlinePos(0));
  h.releaseWorld(outlinePos(0));
  h.frame();

  EXPECT_LT(t0, 0);
  EXPECT_EQ(playsOf("kidsCheering"), 0);
  EXPECT_TRUE(test::near(pos("S2"), shapeStart(1))) << test::show(pos("S2"));
  EXPECT_TRUE(active("Q0"));
}

TEST_F(ShapesTest, TheTouchCountsEvenWhenTheShapeIsLetGoFarAway) {
  double t0 = dragOnto("S1", outlinePos(0));
  h.moveWorld({-6, 0, 0});
  h.frame();
  h.releaseWorld({-6, 0, 0});
  h.frame();

  EXPECT_GT(t0, 0);
  EXPECT_EQ(playsOf("kidsCheering"), 1);
  EXPECT_TRUE(test::near(pos("S1"), outlinePos(0))) << test::show(pos("S1"));
}

// S1's touch keeps is1 up for about 4 s. S5 is let go at (-6, 0), yet lands on Q4 at (-3, 1.5),
// since the release asks whether some flag is up and not whose it is.
TEST_F(ShapesTest, AnyShapeLetGoWhileAnOutlineAcceptsGoesToItsOwnOutline) {
  ASSERT_GT(dragOnto("S1", outlinePos(0)), 0);
  h.releaseWorld(outlinePos(0));
  h.frame();

  h.dragWorld(shapeStart(4), {-6, 0, 0});

  EXPECT_TRUE(test::near(pos("S5"), outlinePos(4))) << test::show(pos("S5"));
  h.step(1);
  EXPECT_TRUE(test::near(pos("S5"), outlinePos(4))) << "and it stays there";
}

// Raises one flag at a time by hand, so each must be enough without a touch. S3 is put back on
// each pass because the last release left it on its outline. The final drag with no flag up shows
// that the flag made the difference.
TEST_F(ShapesTest, TheReleaseTestsAllTwelveFlags) {
  for (int j = 0; j < 12; ++j) {
    object("S3").transform().setPosition(shapeStart(2));
    *kFlags[j] = true;

    h.dragWorld(shapeStart(2), {-6, 0, 0});

    EXPECT_TRUE(test::near(pos("S3"), outlinePos(2))) << "flag is" << j + 1 << ": " << test::show(pos("S3"));
    *kFlags[j] = false;
  }
  object("S3").transform().setPosition(shapeStart(2));
  h.dragWorld(shapeStart(2), {-6, 0, 0});
  EXPECT_TRUE(test::near(pos("S3"), shapeStart(2))) << "no flag: " << test::show(pos("S3"));
  EXPECT_FALSE(ShapesManager::ismoving);
}

using OutlineStartTest = test::PlayhouseTest;

// Loads a small scene per slot, where starting the manager does the disabling. A row with
// disablesAllShapes set expects all twelve animators off; slot 10, without it, turns off
// shapeAnimator[10] alone.
TEST_F(OutlineStartTest, EachOutlineClassDisablesTheShapesOfItsRow) {
  for (int slot = 0; slot < 12; ++slot) {
    std::string scene = "Outline" + std::to_string(slot);
    loadBuilt(scene, [slot](engine::Runtime& rt) {
      std::vector<engine::Ref<engine::Animator>> anims;
      for (int k = 0; k < 12; ++k) anims.emplace_back(&rt.createObject("A" + std::to_string(k)).addComponent<engine::Animator>());
      auto& q = rt.createObject("Outline");
      q.addComponent<engine::Animator>();
      addOutlineManager(q, slot).shapeAnimator = anims;
    });

    for (int k = 0; k < 12; ++k) {
      bool expectDisabled = kOutlineSlots[slot].disablesAllShapes || k == slot;
      EXPECT_EQ(object("A" + std::to_string(k)).getComponent<engine::Animator>()->enabled(), !expectDisabled)
          << kOutlineSlots[slot].className << ", shapeAnimator[" << k << "]";
    }
  }
  EXPECT_FALSE(kOutlineSlots[10].disablesAllShapes);
}

}  // namespace
}  // namespace playhouse
