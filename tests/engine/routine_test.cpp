// Timed sequences and delayed calls.
#include <gtest/gtest.h>

#include "engine/reflect.h"
#include "engine/delayed_calls.h"
#include "engine/routine_scheduler.h"
#include "engine/runtime.h"
#include "harness/harness.h"

using namespace engine;

namespace {

// Component whose sequences and operations leave marks of the form "name@frame". Comparing the
// whole list checks order, frame and absence of extra steps at once.
class Seq : public Component {
 public:
  std::vector<std::string> marks;
  int pings = 0;
  bool gate = false;
  static void reflect(ClassBuilder<Seq>& c) {
    // invoke() and Binding find operations by these strings, so a method not listed here cannot be
    // called by name.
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
  Routine captured(std::shared_ptr<bool> flag) {
    // The lambda holds its own copy of the pointer besides the parameter kept in the coroutine
    // frame. Both must be released exactly once when the sequence ends, which the use count in the
    // test verifies.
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
    // Thrown after a suspension, so the exception comes up while the scheduler resumes the
    // sequence and not inside startRoutine().
    throw std::runtime_error("broken step");
  }
  Routine zero() {
    co_await wait(0.0);
    mark("zero");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Runs before the first fixture is built, so the type is known by the time s is created.
  static void SetUpTestSuite() { Registry::global().add<Seq>("Seq"); }
  harness::Harness h;
  // Declared after h because members are initialised in order and this one needs the harness.
  Seq& s = h->createObject("s").addComponent<Seq>();
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartingCall) {
  s.startRoutine(s.waitOne());
  EXPECT_EQ(s.marks, (std::vector<std::string>{"begin@0"}));
}

TEST_F(RoutineTest, OneSecondWaitResumesOnTheSixtiethFrameAt60fps) {
  s.startRoutine(s.waitOne());

  // The default frame is a sixtieth of a second. After 59 of them only "begin" may be there.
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
  // 1.f / 50 is slightly less than 0.02, so 125 such frames add up to just under 2.5 s. The wait
  // must still end on frame 125 and not slip to 126.
  for (Case c : {Case{60, 1.0, 60}, Case{30, 1.0, 30}, Case{60, 0.1, 6}, Case{50, 2.5, 125}, Case{7, 1.0, 7}}) {
    harness::Harness hh;
    auto& q = hh->createObject("q").addComponent<Seq>();
    struct Local {
      // A static function keeps its parameters in the coroutine frame. The captures of a lambda
      // would live in the lambda object, which may be gone when the sequence resumes.
      static Routine run(Seq& q, double secs) {
        co_await wait(secs);
        q.mark("done");
      }
    };
    q.startRoutine(Local::run(q, c.seconds));
    // Two spare frames let a late wake-up show as a wrong frame number instead of a missing mark.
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

  // Within frame 1 the sequences resume in the order they were started: frames() before zero().
  EXPECT_EQ(s.marks, (std::vector<std::string>{"f0@0", "f1@1", "zero@1", "f2@2"}));
}

TEST_F(RoutineTest, UntilResumesOnTheFirstFrameTheConditionHolds) {
  s.startRoutine(s.gated());
  h.frames(3);
  s.gate = true;
  h.frame();

  // Three frames pass with the gate shut; it opens between frames, so frame 4 is the first to see
  // it.
  EXPECT_EQ(s.marks, (std::vector<std::string>{"opened@4"}));
}

TEST_F(RoutineTest, UntilWithACapturingConditionOwnsItsCopyOnce) {
  auto flag = std::make_shared<bool>(false);
  s.startRoutine(s.captured(flag));
  auto ready = std::make_shared<bool>(true);
  s.startRoutine(s.captured(ready));
  h.frame();
  *flag = true;
  h.frame();

  // A condition that already holds does not suspend, hence "captured@0" for the second sequence.
  // The first sees its flag raised after frame 1 and goes on in frame 2.
  EXPECT_EQ(s.marks, (std::vector<std::string>{"captured@0", "captured@2"}));
  EXPECT_EQ(flag.use_count(), 1);
}

TEST_F(RoutineTest, GameTimeWaitsStandStillWhilePausedButRealTimeWaitsGoOn) {
  s.startRoutine(s.waitOne());
  s.startRoutine(s.real());
  h.pause();

  h.step(2.0);
  // Two paused seconds are 120 frames. Frames are still counted during the pause, so half a second
  // of real time ends on frame 30.
  EXPECT_EQ(s.marks, (std::vector<std::string>{"begin@0", "real@30"}));
  h.resume();
  h.step(1.0);

  // The full second of game time is still owed after the pause: 120 + 60 = 180.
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
  EXPECT_EQ(s.marks, (std::vector<std::string>{"begin@0", "f0@0"}));

  auto& other = h->createObject("o").addComponent<Seq>();
  other.startRoutine(other.waitOne());
  // waitOne() is still asleep when its owner goes, and the scheduler must drop it without waiting
  // for the second to pass.
  h->destroy(other.object());
  h.frame();
  EXPECT_EQ(h->routines().count(), 0u);
}

TEST_F(RoutineTest, AFaultEndsTheSequenceWithOneLogLine) {
  s.startRoutine(s.faulty());
  // The throw happens on the first frame; the other two show that the ended sequence is neither
  // resumed nor logged again.
  h.frames(3);

  EXPECT_EQ(h.countLogged("Seq on 's': timed sequence: broken step"), 1);
  EXPECT_EQ(h->routines().count(), 0u);
}

TEST_F(RoutineTest, DelayedCallAndBindingFaultsNameTheComponent) {
  s.invoke("Broken", 0.1);
  h.step(0.2);
  // The direct call must log the exception too and not pass it on to the caller. Its message lacks
  // the words "delayed call", which keeps the two counts apart.
  Binding{Ref<Component>(&s), "Broken", {}}.invoke();

  EXPECT_EQ(h.countLogged("Seq on 's': delayed call Broken: broken operation"), 1);
  EXPECT_EQ(h.countLogged("Seq on 's': Broken: broken operation"), 1);
}

TEST_F(RoutineTest, DelayedCallOnceAndRepeating) {
  s.invoke("Ping", 0.5);
  h.step(0.49);
  EXPECT_EQ(s.pings, 0);
  h.step(0.02);
  EXPECT_EQ(s.pings, 1);

  s.invokeRepeating("Ping", 1.0, 0.5);
  h.step(1.0);
  EXPECT_EQ(s.pings, 2);
  h.step(1.0);
  // The first repeat comes after 1.0 s and the next ones at 1.5 and 2.0 s: one ping in the first
  // second, two more in the second.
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
  // The single mark is left from the first half of the test; Other was cancelled this time.
  EXPECT_EQ(s.marks.size(), 1u);
}

TEST_F(RoutineTest, UnknownOperationIsRefusedWithALogLine) {
  s.invoke("Nope", 0.1);

  // The name is checked when invoke() is called: the message is there before any frame has run.
  EXPECT_TRUE(h.loggedContaining("has no operation 'Nope'"));
  EXPECT_EQ(h->delayedCalls().count(), 0u);
}

}  // namespace
