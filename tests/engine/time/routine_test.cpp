// Timed sequences and delayed calls.
#include <gtest/gtest.h>

#include "engine/scene/reflect.h"
#include "engine/time/delayed_calls.h"
#include "engine/time/routine_scheduler.h"
#include "engine/core/runtime.h"
#include "harness/harness.h"

using namespace engine;

namespace {

// The component under test. Its coroutines and operations append to marks, mostly as "name@frame",
// so a single comparison checks what ran, in which order and in which frame.
class Seq : public Component {
 public:
  std::vector<std::string> marks;
  int pings = 0;
  bool gate = false;
  static void reflect(ClassBuilder<Seq>& c) {
    // Delayed calls and bindings find an operation by these strings; a method left out here can't
    // be invoked by name.
    c.op("Ping", &Seq::Ping).op("Other", &Seq::Other).op("Broken", &Seq::Broken);
  }
  void Broken() { throw std::runtime_error("broken operation"); }
  void Ping() { ++pings, marks.push_back("ping@" + std::to_string(runtime().time().frameCount)); }
  void Other() { marks.push_back("other"); }
  void mark(const std::string& m) { marks.push_back(m + "@" + std::to_string(runtime().time().frameCount)); }

  Routine waitOne() {
    mark("begin");
    co_await wait(1.0);
    mark("end");
  }
  Routine frames() {
    mark("f0");
    co_await nextFrame();
    mark("f1");
    co_await nextFrame();
    mark("f2");
  }
  Routine gated() {
    co_await until([this] { return gate; });
    mark("opened");
  }
  // The shared pointer is held by the coroutine's parameter and by the lambda's capture. Awaiting
  // a named object instead of a temporary keeps the condition in the coroutine's frame until the
  // sequence ends, so the use count shows whether the copies were released.
  Routine captured(std::shared_ptr<bool> flag) {
    auto raised = until([flag] { return *flag; });
    co_await raised;
    mark("captured");
  }
  Routine real() {
    co_await waitRealtime(0.5);
    mark("real");
  }
  Routine faulty() {
    mark("before");
    co_await nextFrame();
    throw std::runtime_error("broken step");
  }
  Routine zero() {
    co_await wait(0.0);
    mark("zero");
  }
  // Without co_return this would be an ordinary function with no return value; with it, the body
  // is a coroutine that finishes in its first step.
  Routine once() {
    mark("once");
    co_return;
  }
  // Starts a sequence from inside a running step. The new one runs its own first step within that
  // call, so "f0" follows "starter" directly.
  Routine starter() {
    mark("starter");
    startRoutine(frames());
    co_return;
  }
  Routine stopper(RoutineId id) {
    stopRoutine(id);
    co_return;
  }
  // With times = 2 it starts once() in frames 0 and 1, and ends when it resumes in frame 2.
  Routine onceEachFrame(int times) {
    for (int i = 0; i < times; ++i) {
      startRoutine(once());
      co_await nextFrame();
    }
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Seq has to be registered before a fixture object adds it. The registry is global, so once per
  // suite is enough.
  static void SetUpTestSuite() { Registry::global().add<Seq>("Seq"); }
  harness::Harness h;
  // Initialised from h, so it must stay declared after it.
  Seq& s = h->createObject("s").addComponent<Seq>();
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartingCall) {
  s.startRoutine(s.waitOne());
  EXPECT_EQ(s.marks, (std::vector<std::string>{"begin@0"}));
}

TEST_F(RoutineTest, OneSecondWaitResumesOnTheSixtiethFrameAt60fps) {
  s.startRoutine(s.waitOne());

  // 59 frames fall just short of a second. The wait must end on frame 60 and not slip to 61
  // through rounding in the summed frame times.
  h.frames(59);
  EXPECT_EQ(s.marks.size(), 1u);
  h.frame();

  EXPECT_EQ(s.marks.back(), "end@60");
}

TEST_F(RoutineTest, WaitsTableOfFrameRates) {
  struct Case {
    int fps;
    double seconds;
    int expectedFrame;
  };
  // The expected frame is seconds times fps, as in 2.5 s * 50 = 125. Steps such as 1/7 s have no
  // exact float, so the sum of the steps may not come out at exactly the wait.
  for (Case c : {Case{60, 1.0, 60}, Case{30, 1.0, 30}, Case{60, 0.1, 6}, Case{50, 2.5, 125}, Case{7, 1.0, 7}}) {
    harness::Harness hh;
    auto& q = hh->createObject("q").addComponent<Seq>();
    struct Local {
      // Takes what it needs as parameters, which live in the coroutine's frame; a lambda's
      // captures would be gone once the lambda object was. q is only a reference, kept valid by hh
      // until the end of the pass.
      static Routine run(Seq& q, double secs) {
        co_await wait(secs);
        q.mark("done");
      }
    };
    q.startRoutine(Local::run(q, c.seconds));
    // Two spare frames let a late resumption be recorded, so it fails with its frame number and
    // not just as an empty list.
    hh.frames(c.expectedFrame + 2, 1.f / static_cast<float>(c.fps));
    ASSERT_FALSE(q.marks.empty()) << c.fps << " fps, " << c.seconds << " s";
    EXPECT_EQ(q.marks[0], "done@" + std::to_string(c.expectedFrame)) << c.fps << " fps, " << c.seconds << " s";
  }
}

TEST_F(RoutineTest, NextFrameAndZeroWaitNeverResumeInTheSameFrame) {
  s.startRoutine(s.frames());
  s.startRoutine(s.zero());
  h.frame();
  h.frame();

  // Both sequences wait for frame 1 and resume in the order they were started, so "f1" precedes
  // "zero".
  EXPECT_EQ(s.marks, (std::vector<std::string>{"f0@0", "f1@1", "zero@1", "f2@2"}));
}

TEST_F(RoutineTest, UntilResumesOnTheFirstFrameTheConditionHolds) {
  s.startRoutine(s.gated());
  h.frames(3);
  // Set between frames 3 and 4, so the check in frame 4 is the first that can see it.
  s.gate = true;
  h.frame();

  EXPECT_EQ(s.marks, (std::vector<std::string>{"opened@4"}));
}

TEST_F(RoutineTest, UntilWithACapturingConditionOwnsItsCopyOnce) {
  auto flag = std::make_shared<bool>(false);
  s.startRoutine(s.captured(flag));
  auto ready = std::make_shared<bool>(true);
  // This condition already holds, so the sequence runs through inside startRoutine and marks frame
  // 0, ahead of the one started before it.
  s.startRoutine(s.captured(ready));
  h.frame();
  *flag = true;
  h.frame();

  EXPECT_EQ(s.marks, (std::vector<std::string>{"captured@0", "captured@2"}));
  // Only the test's own pointer is left: the parameter and the captured copy went with the
  // finished sequence. A count above 1 would mean a leaked copy.
  EXPECT_EQ(flag.use_count(), 1);
}

TEST_F(RoutineTest, GameTimeWaitsStandStillWhilePausedButRealTimeWaitsGoOn) {
  s.startRoutine(s.waitOne());
  s.startRoutine(s.real());
  h.pause();

  // Frames are still counted while paused: 0.5 s of real time ends at frame 30, and the step
  // leaves the counter at 120.
  h.step(2.0);
  EXPECT_EQ(s.marks, (std::vector<std::string>{"begin@0", "real@30"}));
  h.resume();
  h.step(1.0);

  // The game-time wait has gained nothing during the pause, so it needs its full 60 frames after
  // frame 120.
  EXPECT_EQ(s.marks.back(), "end@180");
}

TEST_F(RoutineTest, StopOneStopAllAndEndWithTheObject) {
  RoutineId a = s.startRoutine(s.waitOne());
  s.startRoutine(s.frames());
  EXPECT_TRUE(s.routineRunning(a));

  s.stopRoutine(a);
  EXPECT_FALSE(s.routineRunning(a));
  s.stopAllRoutines();
  h.step(2.0);
  // Just the marks of the first steps, which ran inside startRoutine before anything was stopped.
  EXPECT_EQ(s.marks, (std::vector<std::string>{"begin@0", "f0@0"}));

  auto& other = h->createObject("o").addComponent<Seq>();
  other.startRoutine(other.waitOne());
  h->destroy(other.object());
  h.frame();
  EXPECT_EQ(h->routines().count(), 0u);
}

TEST_F(RoutineTest, OneShotSequencesEndAtOnceAndWhatTheyStartOrStopKeepsToItsOrder) {
  RoutineId a = s.startRoutine(s.once());
  // An id comes back even for a sequence that has already finished in the starting call; it simply
  // isn't running.
  EXPECT_FALSE(s.routineRunning(a));
  s.startRoutine(s.starter());
  RoutineId waiting = s.startRoutine(s.waitOne());
  s.startRoutine(s.stopper(waiting));
  s.startRoutine(s.onceEachFrame(2));
  EXPECT_EQ(h->routines().count(), 2u) << "the frames started by the starter, and the one starting once a frame";
  h.step(2.0);

  // The frame 0 marks come from the starting calls themselves. In frame 1 "f1" precedes "once"
  // because the sequence begun by starter is older than onceEachFrame, and "end" is absent because
  // stopper ended waitOne.
  EXPECT_EQ(s.marks, (std::vector<std::string>{"once@0", "starter@0", "f0@0", "begin@0", "once@0", "f1@1", "once@1",
                                               "f2@2"}));
  EXPECT_FALSE(s.routineRunning(waiting));
  EXPECT_EQ(h->routines().count(), 0u);
}

TEST_F(RoutineTest, AFaultEndsTheSequenceWithOneLogLine) {
  h.expectFaults();
  s.startRoutine(s.faulty());
  // The throw comes in frame 1; the other two frames show that the sequence is not resumed and
  // logged again.
  h.frames(3);

  EXPECT_EQ(h.countLogged("Seq on 's': timed sequence: broken step"), 1);
  EXPECT_EQ(h->routines().count(), 0u);
}

TEST_F(RoutineTest, DelayedCallAndBindingFaultsNameTheComponent) {
  h.expectFaults();
  s.invoke("Broken", 0.1);
  h.step(0.2);
  Binding{Ref<Component>(&s), "Broken", {}}.invoke();

  // The two texts don't contain one another, so each count covers its own path: "delayed call
  // Broken" from the schedule and plain "Broken" from the binding.
  EXPECT_EQ(h.countLogged("Seq on 's': delayed call Broken: broken operation"), 1);
  EXPECT_EQ(h.countLogged("Seq on 's': Broken: broken operation"), 1);
}

TEST_F(RoutineTest, DelayedCallOnceAndRepeating) {
  s.invoke("Ping", 0.5);
  // 0.49 s and then 0.02 s more put the 0.5 s due time between two checks.
  h.step(0.49);
  EXPECT_EQ(s.pings, 0);
  h.step(0.02);
  EXPECT_EQ(s.pings, 1);

  s.invokeRepeating("Ping", 1.0, 0.5);
  h.step(1.0);
  EXPECT_EQ(s.pings, 2);
  h.step(1.0);
  // After the first run at 1.0 s come those at 1.5 s and 2.0 s, counted from the invokeRepeating
  // call, taking pings from 2 to 4.
  EXPECT_EQ(s.pings, 4);
}

TEST_F(RoutineTest, CancelAllOrByName) {
  s.invokeRepeating("Ping", 0.1, 0.1);
  s.invoke("Other", 0.5);
  s.cancelInvoke("Ping");
  EXPECT_FALSE(s.isInvoking("Ping"));
  EXPECT_TRUE(s.isInvoking("Other"));
  h.step(1.0);
  EXPECT_EQ(s.pings, 0);
  EXPECT_EQ(s.marks, (std::vector<std::string>{"other"}));

  s.invokeRepeating("Ping", 0.1, 0.1);
  s.invoke("Other", 0.1);
  s.cancelInvoke();
  h.step(1.0);
  EXPECT_EQ(s.pings, 0);
  // The one mark is from the first half of the test; the second "Other" was cancelled along with
  // "Ping".
  EXPECT_EQ(s.marks.size(), 1u);
}

TEST_F(RoutineTest, UnknownOperationIsRefusedWithALogLine) {
  s.invoke("Nope", 0.1);

  EXPECT_TRUE(h.loggedContaining("has no operation 'Nope'"));
  // The name is checked when the call is made, so a refused call never enters the schedule.
  EXPECT_EQ(h->delayedCalls().count(), 0u);
}


// ---- order within a frame, owners going mid-pass, calls due together ----

class Caller : public Component {
 public:
  // Points to a list outside the component, so that several callers share one order of events.
  // note() dereferences it, so it must be set before an operation runs; caller() does that.
  std::vector<std::string>* log = nullptr;
  // Must be set before CancelVictim runs, which uses it unchecked.
  Caller* victim = nullptr;
  static void reflect(ClassBuilder<Caller>& c) {
    c.op("A", &Caller::A).op("B", &Caller::B).op("C", &Caller::C).op("D", &Caller::D);
    c.op("CancelVictim", &Caller::CancelVictim).op("Chain", &Caller::Chain);
  }
  void note(const std::string& m) { log->push_back(m + "@" + std::to_string(runtime().time().frameCount)); }
  void A() { note("A"); }
  void B() { note("B"); }
  void C() { note("C"); }
  void D() { note("D"); }
  void CancelVictim() {
    note("cancel");
    victim->cancelInvoke();
  }
  // The zero delay makes "A" due at once while the pass over the due calls is still under way.
  void Chain() {
    note("chain");
    invoke("A", 0);
  }
};

// Marks three times, either after a timed wait or, with sleep = 0, once a frame. The name is taken
// by value because the coroutine outlives the caller's temporary string.
Routine markEach(Seq& q, std::string name, double sleep) {
  for (int i = 0; i < 3; ++i) {
    if (sleep > 0)
      co_await wait(sleep);
    else
      co_await nextFrame();
    q.mark(name);
  }
}

// q gives the runtime and takes the mark, so it must outlive the sequence; doomed may own other
// sequences that are waiting in the same frame.
Routine destroyAfter(Seq& q, SceneObject& doomed, int frames) {
  for (int i = 0; i < frames; ++i) co_await nextFrame();
  q.mark("destroy");
  q.runtime().destroy(doomed);
}

class RoutineOrderTest : public RoutineTest {
 protected:
  static void SetUpTestSuite() {
    // This static function hides the base's, so Seq would go unregistered without the explicit
    // call.
    RoutineTest::SetUpTestSuite();
    Registry::global().add<Caller>("Caller");
  }
  std::vector<std::string> calls;
  Caller& caller(const std::string& name) {
    auto& c = h->createObject(name).addComponent<Caller>();
    c.log = &calls;
    return c;
  }
  // Picks out the marks of one frame by suffix. With "@" as part of the suffix, frame 3 matches
  // "a@3" but not "a@13".
  std::vector<std::string> marksOf(int frame) const {
    std::vector<std::string> out;
    const std::string at = "@" + std::to_string(frame);
    for (const auto& m : s.marks)
      if (m.size() > at.size() && m.compare(m.size() - at.size(), at.size(), at) == 0) out.push_back(m);
    return out;
  }
};

TEST_F(RoutineOrderTest, WokenSleepersAndAwakeOnesResumeByStartOrder) {
  // Sleepers of 3 frames wake together with those waiting a frame each.
  s.startRoutine(markEach(s, "a", 0.05));
  s.startRoutine(markEach(s, "b", 0));
  s.startRoutine(markEach(s, "c", 0.05));
  s.startRoutine(markEach(s, "d", 0));
  s.startRoutine(markEach(s, "e", 0.05));
  h.frames(3);

  EXPECT_EQ(marksOf(1), (std::vector<std::string>{"b@1", "d@1"}));
  // Three come from a timed wait and two from waiting frame by frame, yet the order is that of
  // starting, not one group after the other.
  EXPECT_EQ(marksOf(3), (std::vector<std::string>{"a@3", "b@3", "c@3", "d@3", "e@3"}));
  h.frames(3);
  // "b" and "d" made their third and last mark in frame 3.
  EXPECT_EQ(marksOf(6), (std::vector<std::string>{"a@6", "c@6", "e@6"}));
}

TEST_F(RoutineOrderTest, AStepThatDestroysAnotherOwnerEndsItsSequencesBeforeTheirTurn) {
  // Their sequences mark into s, which stays.
  auto& awake = h->createObject("awake").addComponent<Seq>();
  auto& sleeper = h->createObject("sleeper").addComponent<Seq>();
  s.startRoutine(destroyAfter(s, awake.object(), 2));
  s.startRoutine(destroyAfter(s, sleeper.object(), 3));
  awake.startRoutine(markEach(s, "awake", 0));
  sleeper.startRoutine(markEach(s, "sleeper", 0.05));
  h.frames(5);

  // The destroying sequences were started first and so take their turn first. In frame 2 "awake"
  // goes before it could mark again; in frame 3 "sleeper" goes in the very frame its wait ends.
  EXPECT_EQ(s.marks, (std::vector<std::string>{"awake@1", "destroy@2", "destroy@3"}));
  EXPECT_EQ(h->routines().count(), 0u);
}

TEST_F(RoutineOrderTest, StoppedSleepersNeverWakeAndOthersKeepTheirTimes) {
  std::vector<RoutineId> ids;
  // The waits cycle through 3, 6, 9 and 12 frames as i % 4 goes from 0 to 3.
  for (int i = 0; i < 40; ++i) ids.push_back(s.startRoutine(markEach(s, "s" + std::to_string(i), 0.05 * (1 + i % 4))));
  // Stopping the even ones removes the 3 and 9 frame waits whole and leaves twenty sequences, ten
  // of 6 frames and ten of 12.
  for (int i = 0; i < 40; i += 2) s.stopRoutine(ids[static_cast<std::size_t>(i)]);
  h.frames(3);

  EXPECT_EQ(h->routines().count(), 20u);
  EXPECT_TRUE(marksOf(3).empty());  // those of the shortest wait were all stopped
  h.frames(3);
  std::vector<std::string> expected;
  for (int i = 1; i < 40; i += 4) expected.push_back("s" + std::to_string(i) + "@6");
  EXPECT_EQ(marksOf(6), expected);
}

TEST_F(RoutineOrderTest, CallsDueTogetherRunByDueTimeThenByCallOrder) {
  auto& c = caller("c");
  c.invoke("A", 0.3);
  c.invoke("B", 0.1);
  c.invoke("C", 0.1);
  c.invoke("D", 0.2);
  // One long frame makes the four calls due at once, so their order can't come from falling in
  // different frames.
  h.frame(0.32f);

  EXPECT_EQ(calls, (std::vector<std::string>{"B@1", "C@1", "D@1", "A@1"}));
}

TEST_F(RoutineOrderTest, ACallCancellingALaterOneDueTheSameFrameSkipsIt) {
  auto& c = caller("c");
  auto& victim = caller("victim");
  c.victim = &victim;
  c.invoke("CancelVictim", 0.1);
  victim.invoke("A", 0.2);
  victim.invokeRepeating("B", 0.3, 0.1);
  // At 0.32 s the victim's calls are already due when the cancel, due at 0.1 s, runs. They must be
  // checked again before they run, not taken from a list fixed at the start of the pass.
  h.frame(0.32f);
  // Gives the repeating call time to show itself if the cancel had skipped just one run of it.
  h.step(1.0);

  EXPECT_EQ(calls, (std::vector<std::string>{"cancel@1"}));
  EXPECT_EQ(h->delayedCalls().count(), 0u);
}

TEST_F(RoutineOrderTest, ACallMadeByARunningCallWaitsForTheNextFrame) {
  auto& c = caller("c");
  c.invoke("Chain", 0.1);
  c.invoke("B", 0.2);
  h.frame(0.32f);
  h.frame();

  // "A" was due from 0.1 s on but waits for frame 2, behind "B". A call that keeps invoking itself
  // with no delay therefore can't hold up a frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"chain@1", "B@1", "A@2"}));
}

TEST_F(RoutineOrderTest, ARepeatingCallRunsOnceAFrameEvenWhenItsIntervalIsShorter) {
  auto& c = caller("c");
  c.invokeRepeating("A", 0, 0.01);
  h.frames(3, 0.1f);

  // Ten intervals fit into each 0.1 s frame; the missed ones are not made up. The zero delay also
  // waits for the first frame instead of running inside the call.
  EXPECT_EQ(calls, (std::vector<std::string>{"A@1", "A@2", "A@3"}));
}

TEST_F(RoutineOrderTest, CallsOfManyDestroyedComponentsLeaveTheLivingOnesOnTime) {
  auto& live = caller("live");
  live.invoke("A", 1.0);
  live.invokeRepeating("B", 0.5, 0.5);
  // Leaves 267 calls for the doomed components: 200 repeating ones and 67 single ones. The
  // earliest is due at 0.1 s, well after the frame in which they are destroyed.
  for (int i = 0; i < 200; ++i) {
    auto& doomed = caller("doomed");
    doomed.invokeRepeating("C", 0.1 + 0.01 * i, 0.2);
    if (i % 3 == 0) doomed.invoke("D", 5.0);
  }
  h.frame();
  for (auto* o : h->allObjects())
    if (o->name() == "doomed") h->destroy(*o);
  h.frame();
  // The calls of the destroyed no longer count, leaving live's "A" and "B".
  EXPECT_EQ(h->delayedCalls().count(), 2u);
  // Enough new calls that the waiting ones of the destroyed are dropped.
  for (int i = 0; i < 600; ++i) live.invoke("D", 0.75);
  h.step(1.0);

  // Frame 30 is 0.5 s. The "D" calls are made after frame 2 and take 45 frames, which gives 47. At
  // 1.0 s "A" and the second "B" are due together, and "A" was called first.
  std::vector<std::string> expected{"B@30"};
  for (int i = 0; i < 600; ++i) expected.push_back("D@47");
  expected.push_back("A@60");
  expected.push_back("B@60");
  EXPECT_EQ(calls, expected);
}

}  // namespace
