// Animation controller: triggers, states, events, tracks, scene data.
#include <gtest/gtest.h>

#include "engine/render/animator.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"
#include "engine/render/sprite_display.h"
#include "harness/harness.h"

using namespace engine;

namespace {

// Receives the bindings the tests put on animation events. Each call to Mark becomes one entry
// stamped with the current frame, so a test can check how often an event fired and also on which
// frame.
class AnimatorRecorder : public Component {
 public:
  static void reflect(ClassBuilder<AnimatorRecorder>& c) { c.op("Mark", &AnimatorRecorder::Mark).op("Jump", &AnimatorRecorder::Jump); }
  std::vector<std::string> marks;
  // Must point at the animator before an event bound to Jump fires, because Jump dereferences it
  // without a check.
  Animator* toJump = nullptr;
  void Mark(std::string s) { marks.push_back(s + "@" + std::to_string(runtime().time().frameCount)); }
  // Changes the animator's state from inside one of its own events, which is the re-entrant case
  // the Burst test needs.
  void Jump() { toJump->play("Idle"); }
};

// The length is in seconds. With an empty next, a state that does not loop has no successor and
// stays current after its end, as "Show" does in the tracks test.
AnimatorState makeState(const std::string& name, float length, bool loop, std::string next = "") {
  AnimatorState s;
  s.name = name;
  s.length = length;
  s.loop = loop;
  s.next = std::move(next);
  return s;
}

class AnimatorTest : public ::testing::Test {
 protected:
  // The registry is global, so the type is added once for the whole suite. The scene data below
  // must use this registered name, not the C++ class name.
  static void SetUpTestSuite() { Registry::global().add<AnimatorRecorder>("AnimatorTestRecorder"); }

  // Declared first because members are initialised in order: obj is created through h, and rec
  // through obj.
  harness::Harness h;
  SceneObject& obj = h->createObject("Board");
  AnimatorRecorder& rec = obj.addComponent<AnimatorRecorder>();

  // The operation is looked up by its reflected name, so "Mark" must match the string given to
  // c.op. The binding holds a pointer to rec, which lives on obj.
  AnimationEvent event(float time, const std::string& mark) { return {time, Binding{&rec, "Mark", Arg(mark)}}; }

  // Idle (looping) and Jump (0.5 s, an event at 0.25 s, back to Idle), Jump from any state on "Go".
  Animator& jumper() {
    auto& a = obj.addComponent<Animator>();
    a.states.push_back(makeState("Idle", 1, true));
    a.states.push_back(makeState("Jump", 0.5f, false, "Idle"));
    // Index 1 is Jump, so the two states must be pushed in this order. Idle comes first and is
    // also the state entered when defaultState is left unset.
    a.states[1].events.push_back(event(0.25f, "jump"));
    // An empty source name makes the transition available from any state.
    a.transitions.push_back({"", "Go", "Jump"});
    // This is frame 1, and the frame numbers that the tests expect count on from it.
    h.frame();  // enters the default state
    return a;
  }
};

TEST_F(AnimatorTest, TriggerEntersTheStateAndItsEventFiresOnce) {
  Animator& a = jumper();
  h.frame();
  EXPECT_EQ(a.currentState(), "Idle");

  a.setTrigger("Go");
  h.frame();
  EXPECT_EQ(a.currentState(), "Jump");
  EXPECT_FALSE(a.isTriggerSet("Go"));
  // One second covers the rest of Jump's 0.5 s and a stretch of Idle, so a repeated event or a
  // missed return to Idle would show up.
  h.step(1.0);

  EXPECT_EQ(rec.marks.size(), 1u);
  EXPECT_EQ(a.currentState(), "Idle");
  // The history starts with the default state, so entering Idle at the beginning counts as an
  // entry too.
  EXPECT_EQ(a.stateHistory(), (std::vector<std::string>{"Idle", "Jump", "Idle"}));
  EXPECT_EQ(a.triggerHistory(), (std::vector<std::string>{"Go"}));
}

TEST_F(AnimatorTest, EventFiresOnTheFrameItsTimeIsPassed) {
  Animator& a = jumper();
  a.setTrigger("Go");
  h.frame();  // frame 2 enters Jump and runs its first 1/60 s

  h.step(0.5);

  // 0.25 s into the state is passed on the 15th frame of Jump.
  ASSERT_EQ(rec.marks.size(), 1u);
  // Frame 2 is the first frame of Jump, so its nth frame is frame n + 1. At 1/60 s each, 15 frames
  // reach 0.25 s, which gives frame 16.
  EXPECT_EQ(rec.marks[0], "jump@16");
}

// A trigger stays set until a transition that can be taken from the current state consumes it.
// Here T is raised in A, where nothing listens for it, and is used only once B is reached.
TEST_F(AnimatorTest, TriggerWithoutATransitionFromHereWaitsLikeALatch) {
  auto& a = obj.addComponent<Animator>();
  for (const char* n : {"A", "B", "C"}) a.states.push_back(makeState(n, 1, true));
  // Leaves only from B, so T has no effect in A, the first state and therefore the starting one.
  a.transitions.push_back({"B", "T", "C"});
  a.transitions.push_back({"", "ToB", "B"});

  a.setTrigger("T");
  h.step(1.0);
  EXPECT_EQ(a.currentState(), "A");
  EXPECT_TRUE(a.isTriggerSet("T"));
  a.setTrigger("ToB");
  h.frame();
  // Just one transition is taken in this frame: T is already set, yet B is not left until the next
  // frame.
  EXPECT_EQ(a.currentState(), "B");
  h.frame();

  EXPECT_EQ(a.currentState(), "C");
  EXPECT_FALSE(a.isTriggerSet("T"));
}

TEST_F(AnimatorTest, ResetTriggerClearsTheLatch) {
  Animator& a = jumper();
  // A disabled animator takes no transitions, so the frame below cannot consume the trigger before
  // resetTrigger is tried.
  a.setEnabled(false);
  a.setTrigger("Go");
  h.frame();
  EXPECT_TRUE(a.isTriggerSet("Go"));

  a.resetTrigger("Go");
  a.setEnabled(true);
  h.frame();

  EXPECT_EQ(a.currentState(), "Idle");
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsStillAndKeepsItsTrigger) {
  Animator& a = jumper();
  // The first frame has already advanced the state, so this is the value to hold. The later
  // comparison is exact because no time at all may be added while disabled.
  const float heldAt = a.stateTime();
  a.setEnabled(false);

  a.setTrigger("Go");
  h.step(1.0);
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_EQ(a.stateTime(), heldAt);
  a.setEnabled(true);
  // The trigger raised while disabled is still set and is taken on the first enabled frame.
  h.frame();

  EXPECT_EQ(a.currentState(), "Jump");
}

TEST_F(AnimatorTest, LoopingEventsFireEveryPass) {
  struct Case {
    float eventTime;
    double seconds;
    std::size_t fired;
  };
  // With a length of 1 s, an event at 0.5 is passed at 0.5, 1.5 and 2.5 within 3.2 s. One at 0
  // fires on entry and again at 1 and 2. One at 1, the very end of the loop, fires at 1 and 2
  // within 2.5 s.
  const Case cases[] = {{0.5f, 3.2, 3}, {0.f, 2.5, 3}, {1.f, 2.5, 2}};
  for (const Case& c : cases) {
    // A new object for each case starts its state time from zero. The recorder is shared, so its
    // marks are cleared as well.
    SceneObject& o = h->createObject("loop");
    auto& a = o.addComponent<Animator>();
    a.states.push_back(makeState("Spin", 1, true));
    a.states[0].events.push_back(event(c.eventTime, "spin"));
    rec.marks.clear();

    h.step(c.seconds);

    EXPECT_EQ(rec.marks.size(), c.fired) << "event at " << c.eventTime << " over " << c.seconds << " s";
    // Normalized time keeps counting across loops instead of wrapping: 3.2 s of a 1 s state gives
    // about 3.2. The tolerance is slightly more than one frame of 1/60 s.
    EXPECT_NEAR(a.normalizedTime(), c.seconds, 0.02) << "event at " << c.eventTime;
    // Without this the old animator would keep running and add its marks to the next case.
    h->destroy(o);
  }
}

TEST_F(AnimatorTest, EventOnAFrameBoundaryFiresOnce) {
  auto& a = obj.addComponent<Animator>();
  a.states.push_back(makeState("Long", 2, false));
  a.states[0].events.push_back(event(0.5f, "edge"));

  // Steps of 0.25 s are exact in binary, so the second frame ends precisely on 0.5 and the third
  // starts there. The event must belong to one of them only, the second. Six frames make 1.5 s,
  // short of the state's 2 s end.
  for (int f = 0; f < 6; ++f) h.frame(0.25f);

  EXPECT_EQ(rec.marks, (std::vector<std::string>{"edge@2"}));
}

TEST_F(AnimatorTest, PlayEntersAStateAtOnceAndRefusesUnknownNames) {
  Animator& a = jumper();

  a.play("Jump");
  EXPECT_EQ(a.currentState(), "Jump");
  // No frame runs after play, so the new state is current but has not advanced yet.
  EXPECT_EQ(a.normalizedTime(), 0.f);
  // An unknown name is logged together with the object's name and leaves the current state as it
  // was.
  a.play("Nowhere");

  EXPECT_EQ(a.currentState(), "Jump");
  EXPECT_TRUE(h.logged("Animator Board: no state 'Nowhere'"));
}

// Both events are due at 0.1 s on the same frame. The first one switches to Idle through play, so
// the second, which belongs to the state just left, must be dropped.
TEST_F(AnimatorTest, EventThatChangesTheStateEndsTheOldStatesEvents) {
  auto& a = obj.addComponent<Animator>();
  a.states.push_back(makeState("Idle", 1, true));
  a.states.push_back(makeState("Burst", 1, false));
  a.states[1].events.push_back({0.1f, Binding{&rec, "Jump", Arg{}}});
  a.states[1].events.push_back(event(0.1f, "after"));
  // Overrides the usual choice of the first state, Idle.
  a.defaultState = "Burst";
  rec.toJump = &a;

  h.step(0.5);

  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_TRUE(rec.marks.empty());
}

// An empty path addresses the animator's own object and "Star" its child. Alpha and Active use
// only the first component of a key's value.
TEST_F(AnimatorTest, TracksInterpolateScaleAlphaAndActive) {
  SceneObject& child = h->createObject("Star", &obj);
  auto& sprite = obj.addComponent<SpriteDisplay>();
  auto& a = obj.addComponent<Animator>();
  AnimatorState s = makeState("Show", 1, false);
  s.tracks.push_back({"", TrackProperty::LocalScale, {{0, {0, 0, 1}}, {1, {2, 4, 1}}}});
  s.tracks.push_back({"", TrackProperty::Alpha, {{0, {0, 0, 0}}, {0.5f, {1, 0, 0}}}});
  s.tracks.push_back({"Star", TrackProperty::Active, {{0, {0, 0, 0}}, {0.75f, {1, 0, 0}}}});
  a.states.push_back(s);

  h.step(0.5);
  // Halfway between the keys, x is 1 of 2 and y is 2 of 4. Alpha has just reached its last key,
  // while Active keeps the value of its earlier key until 0.75 s.
  EXPECT_NEAR(obj.transform().localScale().x, 1.f, 1e-3f);
  EXPECT_NEAR(obj.transform().localScale().y, 2.f, 1e-3f);
  EXPECT_NEAR(sprite.color.a, 1.f, 1e-3f);
  EXPECT_FALSE(child.activeSelf());
  // The total is now 1.1 s, past the end of the 1 s state, so each track must rest exactly on its
  // last key.
  h.step(0.6);

  EXPECT_EQ(obj.transform().localScale(), (Vec3{2, 4, 1}));
  EXPECT_TRUE(child.activeSelf());
}

// ---- scene data ----

Json boardScene(const Json& animatorExtra = Json::object()) {
  Json animator = {
      {"type", "Animator"},
      {"defaultState", "Idle"},
      {"states",
       {{{"name", "Idle"}, {"length", 1}, {"loop", true}},
        {{"name", "Board"},
         {"length", 0.5},
         {"next", "Idle"},
         {"events",
          {{{"time", 0.25}, {"target", "#board"}, {"component", "AnimatorTestRecorder"}, {"op", "Mark"}, {"arg", "half"}}}},
         {"tracks",
          {{{"property", "localScale"},
            {"keys", {{{"time", 0}, {"value", {0, 0, 1}}}, {{"time", 0.5}, {"value", {1, 1, 1}}}}}}}}}}},
      {"transitions", {{{"from", ""}, {"trigger", "Board"}, {"to", "Board"}}}}};
  // Replaces whole top-level keys rather than merging them: an extra "states" list removes both
  // Idle and Board, while the other keys stay as built above.
  animator.update(animatorExtra);
  return {{"objects",
           {{{"name", "Board"}, {"id", "board"}, {"components", {{{"type", "AnimatorTestRecorder"}}, animator}}}}}};
}

TEST_F(AnimatorTest, SceneDataBuildsStatesEventsAndTracks) {
  SceneLoader loader(h.runtime());
  auto created = loader.load(boardScene(), "anim.json");
  SceneObject* board = created.at(0);
  auto* a = board->getComponent<Animator>();
  auto* r = board->getComponent<AnimatorRecorder>();
  ASSERT_TRUE(a && r);
  h.frame();
  EXPECT_EQ(a->currentState(), "Idle");

  a->setTrigger("Board");
  // Board lasts 0.5 s, so this passes its event at 0.25 s and its end, and returns to Idle.
  h.step(0.6);

  EXPECT_EQ(r->marks.size(), 1u);
  EXPECT_EQ(a->currentState(), "Idle");
  // Idle has no tracks, so the scale that Board's last key wrote remains.
  EXPECT_EQ(board->transform().localScale(), (Vec3{1, 1, 1}));
}

// Each case breaks one part of an otherwise valid scene. The error must name the file, the object
// and the offending key or value, so that an author can find the mistake. The misspelt "lenght" is
// deliberate: it stands for a key the loader does not know.
TEST_F(AnimatorTest, BadSceneDataIsRefusedNamingTheKey) {
  struct Case {
    const char* name;
    Json extra;
    const char* mentions;
  };
  const std::vector<Case> cases = {
      {"unknown operation",
       {{"states",
         {{{"name", "S"},
           {"events", {{{"time", 0}, {"target", "#board"}, {"component", "AnimatorTestRecorder"}, {"op", "Nope"}}}}}}}},
       "no operation 'Nope'"},
      {"wrong argument",
       {{"states",
         {{{"name", "S"},
           {"events",
            {{{"time", 0}, {"target", "#board"}, {"component", "AnimatorTestRecorder"}, {"op", "Mark"}, {"arg", 3}}}}}}}},
       "takes a string"},
      {"unknown state key", {{"states", {{{"name", "S"}, {"lenght", 1}}}}}, "states[0].lenght"},
      {"unknown property",
       {{"states", {{{"name", "S"}, {"tracks", {{{"property", "colour"}, {"keys", {{{"time", 0}, {"value", 1}}}}}}}}}}},
       "unknown track property 'colour'"},
      {"alpha given a vector",
       {{"states",
         {{{"name", "S"}, {"tracks", {{{"property", "alpha"}, {"keys", {{{"time", 0}, {"value", {1, 2}}}}}}}}}}}},
       "keys[0].value"},
      {"state without a name", {{"states", {{{"length", 1}}}}}, "states[0].name"},
      {"transition without a target state", {{"transitions", {{{"trigger", "T"}}}}}, "transitions[0].to"},
  };
  for (const Case& c : cases) {
    SceneLoader loader(h.runtime());
    try {
      loader.load(boardScene(c.extra), "anim.json");
      // Reached only when load did not throw. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const SceneError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("anim.json"), std::string::npos) << c.name << ": " << what;
      EXPECT_NE(what.find("Board"), std::string::npos) << c.name << ": " << what;
      EXPECT_NE(what.find(c.mentions), std::string::npos) << c.name << ": " << what;
    }
  }
}

}  // namespace
