// Objects, components and the frame order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/physics/collider.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/core/runtime.h"
#include "harness/harness.h"

using namespace engine;

namespace {

// Components are built by the engine without arguments, so they reach the running test's list
// through this global. It is null outside a test body, and note() then writes nothing.
std::vector<std::string>* journal = nullptr;
std::string nextLabel = "r";  // the label a new LifecycleRecorder takes, so even awake is labelled

// Writes every hook it receives to the journal as "<name>.<hook>".
class LifecycleRecorder : public Component {
 public:
  std::string label = nextLabel;
  int calls = 0;
  static void reflect(ClassBuilder<LifecycleRecorder>& c) {
    // Describing the label makes it a field that copies carry over. Describing Ping makes it
    // callable by name, which invoke("Ping", ...) depends on.
    c.field("label", &LifecycleRecorder::label).op("Ping", &LifecycleRecorder::Ping).op("Count", &LifecycleRecorder::Count);
  }
  void note(const std::string& hook) const {
    if (journal) journal->push_back(label + "." + hook);
  }
  void Ping() { note("Ping"); }
  void Count(int n) { calls += n; }
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void onPointerPress() override { note("press"); }
  void onTriggerEnter(Collider&) override { note("trigger"); }
  // A coroutine in two parts: it suspends at nextFrame(), so "seq1" is written in a later frame
  // than "seq0" and shows where in the frame sequences resume.
  Routine sequence() {
    note("seq0");
    co_await nextFrame();
    note("seq1");
  }
};

// Reads one of its references on start, so a missing one faults there.
class Holder : public Component {
 public:
  Ref<LifecycleRecorder> target;
  Ref<SceneObject> panel;
  bool readPanel = false;
  static void reflect(ClassBuilder<Holder>& c) { c.field("target", &Holder::target).field("panel", &Holder::panel); }
  void start() override {
    // Each branch goes through one reference only, so the flag picks the field the fault message
    // must name. The name that is read is thrown away, because reaching through the reference is
    // the whole point.
    if (readPanel)
      (void)panel->name();
    else
      target->Ping();
  }
};

// Runs a step of the test in its update, at its place in the creation order.
class LifecycleSwitch : public Component {
 public:
  std::function<void()> onUpdate;
  void update() override {
    // Calling an empty std::function throws, and the switches are empty except while a test has
    // given them a step.
    if (onUpdate) onUpdate();
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Registry::global().add<LifecycleRecorder>("LifecycleRecorder");
    Registry::global().add<Holder>("Holder");
  }
  // The recorders write into this fixture's list. TearDown clears the pointer before the members
  // are destroyed, so hooks that run while the harness shuts down leave no lines.
  void SetUp() override { journal = &log; }
  void TearDown() override { journal = nullptr; }
  LifecycleRecorder& make(const std::string& label, SceneObject* parent = nullptr) {
    auto& o = h->createObject(label, parent);
    // Has to come before addComponent, which runs awake before it returns. The label stays set
    // afterwards, so a recorder added without this helper takes the last one.
    nextLabel = label;
    return o.addComponent<LifecycleRecorder>();
  }
  // Hands over the lines and leaves the list empty, so each expectation sees only what happened
  // since the previous call.
  std::vector<std::string> take() { return std::exchange(log, {}); }
  // The journal without fixed steps, whose count depends on the frame times.
  std::vector<std::string> takeWithoutFixedSteps() {
    auto out = take();
    std::erase_if(out, [](const std::string& e) { return e.ends_with(".fixedUpdate"); });
    return out;
  }
  std::vector<std::string> log;
  harness::Harness h;
};

TEST_F(LifecycleTest, CreationRunsAwakeAndEnableAtOnceAndStartBeforeTheFirstUpdate) {
  make("a");

  EXPECT_EQ(take(), (std::vector<std::string>{"a.awake", "a.onEnable"}));
  // A fixed step is 0.02 s long, so this frame of 0.01 completes none. The second one brings the
  // total to 0.02, and its fixedUpdate comes ahead of the update.
  h.frame(0.01f);
  EXPECT_EQ(take(), (std::vector<std::string>{"a.start", "a.update"}));
  h.frame(0.01f);
  EXPECT_EQ(take(), (std::vector<std::string>{"a.fixedUpdate", "a.update"}));
}

TEST_F(LifecycleTest, FrameOrderFixedStepsThenUpdatesThenDelayedCallsThenSequences) {
  auto& a = make("a");
  auto& b = make("b");
  // A frame of no length gets the start hooks out of the way without adding to the time carried
  // towards the next fixed step.
  h.frame(0.f);
  take();
  // Due after 0.01 s, so it falls inside the coming frame of 0.02 s, which is also exactly one
  // fixed step.
  a.invoke("Ping", 0.01);
  b.startRoutine(b.sequence());
  take();

  h.frame(0.02f);

  EXPECT_EQ(take(), (std::vector<std::string>{"a.fixedUpdate", "b.fixedUpdate", "a.update", "b.update", "a.Ping",
                                               "b.seq1"}));
}

TEST_F(LifecycleTest, FixedStepsRunOncePerFixedLengthOfGameTime) {
  make("a");
  h.frame(0.f);
  take();

  h.frame(0.05f);  // two whole steps, 0.01 carried over
  auto first = take();
  h.frame(0.01f);  // completes the third
  auto second = take();

  EXPECT_EQ(std::count(first.begin(), first.end(), "a.fixedUpdate"), 2);
  EXPECT_EQ(std::count(second.begin(), second.end(), "a.fixedUpdate"), 1);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
  auto& parent = make("p");
  auto& child = make("c", &parent.object());
  h.frame();
  take();

  parent.object().setActive(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"p.onDisable", "c.onDisable"}));
  // Only the child's state in the hierarchy changes. Its own flag stays true, which is why
  // activating the parent again is enough to enable it.
  EXPECT_TRUE(child.object().activeSelf());
  EXPECT_FALSE(child.object().activeInHierarchy());
  h.frame();
  EXPECT_EQ(take(), std::vector<std::string>{});

  parent.object().setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"p.onEnable", "c.onEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveAwakesOnFirstActivation) {
  auto& o = h->createObject("x");
  o.setActive(false);
  // Set by hand because make() would add the recorder to an active object, and awake would run at
  // once.
  nextLabel = "x";
  o.addComponent<LifecycleRecorder>();
  EXPECT_EQ(take(), std::vector<std::string>{});

  o.setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"x.awake", "x.onEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartWaitsForItsEnable) {
  auto& r = make("a");
  r.setEnabled(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"a.awake", "a.onEnable", "a.onDisable"}));

  // With the frame below these add up to 0.015 s, less than one fixed step, so no fixedUpdate line
  // can get into the expected lists.
  h.frames(2, 0.005f);
  EXPECT_EQ(take(), std::vector<std::string>{});
  r.setEnabled(true);
  h.frame(0.005f);

  EXPECT_EQ(take(), (std::vector<std::string>{"a.onEnable", "a.start", "a.update"}));
}

TEST_F(LifecycleTest, DestroyInvalidatesRefsAtOnceAndRemovesAtTheEndOfTheFrame) {
  auto& parent = make("p");
  auto& child = make("c", &parent.object());
  Ref<SceneObject> pref = &parent.object();
  Ref<LifecycleRecorder> cref = &child;
  h.frame();
  take();

  // Destroying the parent takes the child with it: references to either fail at once, and find()
  // no longer sees the object, although both are removed only in the next frame.
  h->destroy(parent.object());

  EXPECT_FALSE(pref);
  EXPECT_FALSE(cref);
  EXPECT_THROW(cref->Ping(), MissingReference);
  EXPECT_EQ(h->find("p"), nullptr);
  h.frame();
  auto events = take();
  // Children go before their parent, and each is disabled before it is destroyed. There is no
  // update line, so objects waiting for removal take no further part in the frame.
  EXPECT_EQ(events, (std::vector<std::string>{"c.onDisable", "c.onDestroy", "p.onDisable", "p.onDestroy"}));
  EXPECT_TRUE(h->allObjects().empty());
}

// What a removed target leaves behind (its memory, its place among the
// living) is taken by the next ones made: old references must not see them,
// and the newcomers must start from a clean slate.
TEST_F(LifecycleTest, RefsToARemovedTargetStayNullWhenNewOnesTakeItsPlace) {
  auto& old = make("old");
  Ref<SceneObject> objectRef = &old.object();
  Ref<LifecycleRecorder> componentRef = &old;
  Ref<LifecycleRecorder> copied = componentRef;
  h.frame();
  h->destroy(old.object());
  h.frame();
  ASSERT_TRUE(h->allObjects().empty());
  take();

  std::vector<Ref<LifecycleRecorder>> fresh;
  // Several newcomers make it likely that one lands in the freed memory or place. A reference that
  // compared only an address or an index would then come back to life.
  for (int i = 0; i < 8; ++i) fresh.emplace_back(&make("n" + std::to_string(i)));

  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  EXPECT_FALSE(copied);
  EXPECT_EQ(componentRef.tryGet(), nullptr);
  for (const auto& r : fresh) EXPECT_TRUE(r);
  // The journal was emptied after the removal, so anything still coming from the old recorder
  // would stand ahead of this line.
  EXPECT_EQ(take()[0], "n0.awake");
  h.frame(0.005f);
  auto events = takeWithoutFixedSteps();
  // The newcomer has to start exactly once: it must neither inherit a finished start from what was
  // there before nor be queued twice.
  EXPECT_EQ(std::count(events.begin(), events.end(), "n0.start"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "n7.update"), 1);
}

TEST_F(LifecycleTest, OnDestroyMayCreateAndDestroyObjects) {
  // Drops a keepsake when it goes, and takes its partner along.
  struct Dropper : Component {
    Ref<SceneObject> partner;
    void onDestroy() override {
      // Creating this many objects in the middle of the removal makes the runtime's lists grow
      // while they are in use, which the removal has to withstand.
      for (int i = 0; i < 64; ++i) runtime().createObject("Keepsake");
      if (partner) runtime().destroy(*partner.get());
    }
  };
  auto& d = h->createObject("Dropper").addComponent<Dropper>();
  auto& partner = make("partner");
  d.partner = &partner.object();
  h.frame();
  take();

  h->destroy(d.object());
  h.frame();
  auto first = take();
  h.frame();

  // Objects made without a tag answer to "Untagged". Exactly 64 means onDestroy ran once, and that
  // neither the dropper nor its partner is counted any more.
  EXPECT_EQ(h->findAllWithTag("Untagged").size(), 64u);
  // A destroy requested from inside onDestroy waits for the next frame's removal, so the partner's
  // last two hooks show up only in the second list.
  EXPECT_EQ(std::count(first.begin(), first.end(), "partner.onDestroy"), 0);
  auto second = take();
  ASSERT_GE(second.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(second.end() - 2, second.end()),
            (std::vector<std::string>{"partner.onDisable", "partner.onDestroy"}));
  EXPECT_EQ(h->find("partner"), nullptr);
}

TEST_F(LifecycleTest, DestroyAfterADelay) {
  auto& r = make("a");
  Ref<LifecycleRecorder> ref = &r;
  h->destroy(r.object(), 0.5);

  h.step(0.49);
  EXPECT_TRUE(ref);
  // Brings the total to 0.51 s, just past the delay; 0.49 s was just short of it.
  h.step(0.02);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, AFaultInOneComponentEndsOnlyThatHandler) {
  h.expectFaults();
  class Faulty : public Component {
   public:
    void update() override { throw std::runtime_error("boom"); }
  };
  h->createObject("bad").addComponent<Faulty>();
  make("good");
  take();

  h.frames(2);

  auto events = take();
  EXPECT_EQ(std::count(events.begin(), events.end(), "good.update"), 2);
  // Two lines for two frames: a component that throws stays enabled and is called again, and the
  // repeated message is logged each time. It was created first, so its fault comes ahead of the
  // good component's update in the pass.
  EXPECT_EQ(h.countLogged("Faulty on 'bad': every frame: boom"), 2);
}

TEST_F(LifecycleTest, AMissingReferenceNamesTheComponentTheObjectAndTheField) {
  struct Case {
    const char* what;
    std::function<void(Runtime&, Holder&, LifecycleRecorder&)> arrange;
    const char* line;
  };
  // The message tells two states apart: a reference that holds nothing, and one whose target has
  // been destroyed. Assigning null returns a reference to the first state, even after it had a
  // target.
  const Case cases[] = {
      {"never set", [](Runtime&, Holder&, LifecycleRecorder&) {}, "Holder on 'Row/Cell': on start: field 'target' is empty (a LifecycleRecorder)"},
      {"set from code, then destroyed",
       [](Runtime& rt, Holder& holder, LifecycleRecorder& rec) {
         holder.target = &rec;
         rt.destroy(rec.object());
       },
       "Holder on 'Row/Cell': on start: field 'target' names a destroyed object (a LifecycleRecorder)"},
      {"set, then cleared",
       [](Runtime&, Holder& holder, LifecycleRecorder& rec) {
         holder.target = &rec;
         holder.target = nullptr;
       },
       "Holder on 'Row/Cell': on start: field 'target' is empty (a LifecycleRecorder)"},
      {"an object reference", [](Runtime&, Holder& holder, LifecycleRecorder&) { holder.readPanel = true; },
       "Holder on 'Row/Cell': on start: field 'panel' is empty (a scene object)"},
  };
  for (const Case& c : cases) {
    // A new harness for each row, so a line logged by an earlier row cannot add to this row's
    // count. Two of the rows expect the very same text.
    harness::Harness fresh;
    auto& row = fresh->createObject("Row");
    fresh.expectFaults();
    auto& holder = fresh->createObject("Cell", &row).addComponent<Holder>();
    auto& rec = fresh->createObject("Other").addComponent<LifecycleRecorder>();
    // Has to happen before the first frame, because that is where start runs and reads the
    // reference.
    c.arrange(fresh.runtime(), holder, rec);

    fresh.frame();

    EXPECT_EQ(fresh.countLogged(c.line), 1) << c.what;
  }
}

TEST_F(LifecycleTest, ACopyKeepsTheFieldNamesOfItsReferences) {
  h.expectFaults();
  auto& original = h->createObject("Template");
  original.addComponent<Holder>();
  // Deactivated before any frame has run, so the template never starts and only the copy can
  // fault. The copy has to be activated for the same reason.
  original.setActive(false);

  auto& copy = h->instantiate(original);
  copy.setName("Copy");
  copy.setActive(true);
  h.frame();

  EXPECT_EQ(h.countLogged("Holder on 'Copy': on start: field 'target' is empty (a LifecycleRecorder)"), 1);
}

TEST_F(LifecycleTest, EveryHookFaultNamesTheComponent) {
  h.expectFaults();
  class Thrower : public Component {
   public:
    // Each hook throws its own letter, so a logged line can be matched both to the hook it names
    // and to the exception it came from.
    void awake() override { throw std::runtime_error("a"); }
    void onEnable() override { throw std::runtime_error("b"); }
    void fixedUpdate() override { throw std::runtime_error("c"); }
    void onDisable() override { throw std::runtime_error("d"); }
    void onDestroy() override { throw std::runtime_error("e"); }
  };
  auto& o = h->createObject("Thrower");
  o.addComponent<Thrower>();
  h.frame(0.02f);  // exactly one fixed step
  // The component threw in onEnable and must still get onDisable, and the fault there must not
  // keep onDestroy from running.
  h->destroy(o);
  h.frame(0.001f);

  for (const char* line : {"Thrower on 'Thrower': on creation: a", "Thrower on 'Thrower': on enable: b",
                           "Thrower on 'Thrower': every fixed step: c", "Thrower on 'Thrower': on disable: d",
                           "Thrower on 'Thrower': on destroy: e"})
    EXPECT_EQ(h.countLogged(line), 1) << line;
}

TEST_F(LifecycleTest, FindByNamePathAndTag) {
  auto& a = h->createObject("Canvas");
  auto& b = h->createObject("Panel", &a);
  auto& c = h->createObject("Button", &b);
  c.setTag("Animator");
  auto& d = h->createObject("Button");
  d.setTag("Animator");

  // A path with slashes is followed from parent to child. The plain name below finds an object
  // that is not at the top of the hierarchy.
  EXPECT_EQ(h->find("Canvas/Panel/Button"), &c);
  EXPECT_EQ(h->find("Panel"), &b);
  // Two objects carry the tag and the one created first is returned.
  EXPECT_EQ(h->findWithTag("Animator"), &c);
  EXPECT_EQ(h->findAllWithTag("Animator").size(), 2u);
  d.setActive(false);
  // Inactive objects are left out of the search by tag.
  EXPECT_EQ(h->findAllWithTag("Animator").size(), 1u);
}

// children() keeps its list between calls: each change of the children must
// show at the next call, whatever the list held before.
TEST_F(LifecycleTest, ChildrenFollowEveryChangeOfTheChildren) {
  struct Case {
    const char* change;
    std::function<void(SceneObject& parent, SceneObject& other)> apply;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"nothing", [](SceneObject&, SceneObject&) {}, {"a", "b", "c"}},
      {"a child destroyed", [](SceneObject& p, SceneObject&) { p.runtime().destroy(p.transform().child(1).object()); },
       {"a", "c"}},
      {"a child moved away", [](SceneObject& p, SceneObject& other) { p.transform().child(0).setParent(&other.transform()); },
       {"b", "c"}},
      {"a child moved in", [](SceneObject& p, SceneObject& other) { other.transform().child(0).setParent(&p.transform()); },
       {"a", "b", "c", "x"}},
      {"a new child", [](SceneObject& p, SceneObject&) { p.runtime().createObject("d", &p); }, {"a", "b", "c", "d"}},
      {"the last made first", [](SceneObject& p, SceneObject&) { p.transform().child(2).setSiblingIndex(0); },
       {"c", "a", "b"}},
      {"the first made last", [](SceneObject& p, SceneObject&) { p.transform().child(0).setAsLastSibling(); },
       {"b", "c", "a"}},
      {"the first destroyed, then a new one", [](SceneObject& p, SceneObject&) {
         p.runtime().destroy(p.transform().child(0).object());
         p.runtime().createObject("d", &p);
       }, {"b", "c", "d"}},
  };
  for (const Case& c : cases) {
    auto& parent = h->createObject("Parent");
    for (const char* name : {"a", "b", "c"}) h->createObject(name, &parent);
    auto& other = h->createObject("Other");
    h->createObject("x", &other);
    // This call also fills the list that is kept between calls, so the change that follows meets a
    // list already built. Without it an outdated list could go unnoticed.
    ASSERT_EQ(parent.children().size(), 3u);

    // No frame runs between the change and the check, so even a destroyed child must be missing at
    // once, before its actual removal.
    c.apply(parent, other);

    std::vector<std::string> names;
    for (SceneObject* child : parent.children()) names.push_back(child->name());
    EXPECT_EQ(names, c.expected) << c.change;
    // All rows share one harness, so both parents go before the next row. A child that was moved
    // across goes with whichever parent holds it now.
    h->destroy(parent);
    h->destroy(other);
    h.frame();
  }
}

TEST_F(LifecycleTest, CopyOfATemplateKeepsFieldsChildrenAndInnerReferences) {
  struct CopyHolder : Component {
    Ref<SceneObject> target;
    Ref<LifecycleRecorder> rec;
    static void reflect(ClassBuilder<CopyHolder>& c) { c.field("target", &CopyHolder::target).field("rec", &CopyHolder::rec); }
  };
  // The copy is made through the described fields, so the type has to be known to the registry
  // before instantiate() is called.
  Registry::global().add<CopyHolder>("HolderForCopy");
  auto& tmpl = h->createObject("Star");
  auto& inner = make("inner", &tmpl);
  inner.object().transform().setLocalPosition({1, 0, 0});
  auto& outside = h->createObject("Outside");
  auto& holder = tmpl.addComponent<CopyHolder>();
  // One reference points outside the template and the other inside it. The copy has to treat them
  // differently.
  holder.target = &outside;
  holder.rec = &inner;
  auto& parent = h->createObject("Parent");
  parent.transform().setLocalPosition({10, 0, 0});
  parent.transform().setLocalScale({2, 2, 1});
  take();

  SceneObject& copy = h->instantiate(tmpl, {3, 4, 0}, &parent);

  EXPECT_EQ(take(), (std::vector<std::string>{"inner.awake", "inner.onEnable"}));
  // The position given is in world space although the copy has a parent. With the parent at x = 10
  // and scale 2, the local x has to come out as (3 - 10) / 2 = -3.5, and y as 4 / 2 = 2.
  EXPECT_EQ(copy.transform().position(), (Vec3{3, 4, 0}));
  EXPECT_EQ(copy.parentObject(), &parent);
  auto* ch = copy.getComponent<CopyHolder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->target.tryGet(), &outside);
  ASSERT_TRUE(ch->rec);
  // A reference into the template is turned to the matching component of the copy, while the
  // outside target above stays the same object.
  EXPECT_NE(ch->rec.tryGet(), &inner);
  EXPECT_EQ(&ch->rec->object(), copy.children().at(0));
  EXPECT_EQ(ch->rec->label, "inner");
}

TEST_F(LifecycleTest, SurvivorsKeepLivingAcrossSceneLoads) {
  h->scenes().add("One", [this](Runtime&) { make("one"); });
  h->scenes().add("Two", [this](Runtime&) { make("two"); });
  h.loadScene("One");
  auto& keeper = make("keeper");
  keeper.object().setSurvivesLoads(true);
  Ref<LifecycleRecorder> one = h->find("one")->getComponent<LifecycleRecorder>();

  // Only a request: the change of scene takes place in the frame that follows. The keeper belongs
  // to no scene builder, so finding it afterwards means it was carried over and not built again.
  h->loadScene("Two");
  h.frame();

  EXPECT_FALSE(one);
  EXPECT_NE(h->find("keeper"), nullptr);
  EXPECT_NE(h->find("two"), nullptr);
  EXPECT_EQ(h->activeSceneName(), "Two");
}

TEST_F(LifecycleTest, PauseStopsGameTimeAndTellsComponents) {
  struct PauseWatcher : Component {
    std::vector<bool> seen;
    void onApplicationPause(bool p) override { seen.push_back(p); }
  };
  auto& w = h->createObject("w").addComponent<PauseWatcher>();
  h.frame();
  double before = h->time().time;

  h.pause();
  h.step(1.0);
  double during = h->time().time;
  h.resume();
  h.frame(0.1f);

  EXPECT_EQ(during, before);
  // Only the 0.1 s after resuming is added. The paused second counts as real time and is not made
  // up in game time.
  EXPECT_NEAR(h->time().time, before + 0.1, 1e-6);
  EXPECT_GT(h->time().realTime, 1.0);
  EXPECT_EQ(w.seen, (std::vector<bool>{true, false}));
}

TEST_F(LifecycleTest, OneEnabledDuringTheUpdatePassRunsInItOnlyWhenItComesLater) {
  // Many disabled at once, so that the pass's list is rebuilt without them.
  auto& first = h->createObject("first").addComponent<LifecycleSwitch>();
  std::vector<LifecycleRecorder*> r;
  // These are created between the two switches, so in the update pass the first switch runs before
  // all of them and the last one after all of them.
  for (int i = 0; i < 40; ++i) r.push_back(&make("r" + std::to_string(i)));
  auto& last = h->createObject("last").addComponent<LifecycleSwitch>();
  h.frame(0.005f);
  for (int i = 0; i < 30; ++i) r[static_cast<std::size_t>(i)]->setEnabled(false);
  h.frame(0.005f);
  take();
  // Both places are still ahead in the pass: r5 gets its update in this same frame, and r35 loses
  // the one it would have had.
  first.onUpdate = [&] {
    r[5]->setEnabled(true);
    r[35]->setEnabled(false);
  };
  // The place of r1 has already been passed, so it is enabled now and first updated in the next
  // frame.
  last.onUpdate = [&] { r[1]->setEnabled(true); };

  h.frame(0.005f);

  std::vector<std::string> expected{"r5.onEnable", "r35.onDisable", "r5.update"};
  for (int i = 30; i < 40; ++i)
    if (i != 35) expected.push_back("r" + std::to_string(i) + ".update");
  expected.push_back("r1.onEnable");
  EXPECT_EQ(takeWithoutFixedSteps(), expected);
  // The steps refer to locals of this test, while the switches live on in the harness. Clearing
  // them also leaves only recorder lines from updates in the next frame.
  first.onUpdate = last.onUpdate = nullptr;
  h.frame(0.005f);
  auto next = takeWithoutFixedSteps();
  ASSERT_GE(next.size(), 2u);
  EXPECT_EQ(next[0], "r1.update");
  // r5 was enabled before r1 and still comes after it: the order is that of creation, not of
  // enabling.
  EXPECT_EQ(next[1], "r5.update");
}

TEST_F(LifecycleTest, OneReEnabledBeforeItsStartKeepsItsPlaceInTheStartQueue) {
  auto& early = make("early");
  early.setEnabled(false);
  h.frame(0.005f);
  make("late");
  // Enabled only after "late" was made, yet expected to start before it, because the queue keeps
  // creation order.
  early.setEnabled(true);
  take();

  h.frame(0.005f);

  EXPECT_EQ(takeWithoutFixedSteps(),
            (std::vector<std::string>{"early.start", "late.start", "early.update", "late.update"}));
}

TEST_F(LifecycleTest, UpdatesKeepTheCreationOrderThroughManyDestroysAndCreations) {
  std::vector<LifecycleRecorder*> r;
  for (int i = 0; i < 30; ++i) r.push_back(&make("a" + std::to_string(i)));
  h.frame(0.005f);
  for (int i = 0; i < 30; ++i)
    if (i % 3 != 0) h->destroy(r[static_cast<std::size_t>(i)]->object());
  h.frame(0.005f);
  h->destroy(*r[3]);  // the component alone; its object stays
  // Twenty places have been freed by now, but newcomers must go to the end of the order and not
  // fill the gaps.
  make("b0");
  make("b1");
  // Lets the removal and the two new starts happen, and their lines are dropped, so the measured
  // frame below holds updates alone.
  h.frame(0.005f);
  take();

  h.frame(0.005f);

  std::vector<std::string> expected;
  for (int i = 0; i < 30; i += 3)
    if (i != 3) expected.push_back("a" + std::to_string(i) + ".update");
  expected.push_back("b0.update");
  expected.push_back("b1.update");
  EXPECT_EQ(takeWithoutFixedSteps(), expected);
  EXPECT_NE(h->find("a3"), nullptr);
}

TEST_F(LifecycleTest, FrameTimeIsClampedToAThirdOfASecond) {
  h.frame(5.f);
  // The five seconds asked for are cut to 1/3 s, so one long stall cannot pass its whole length on
  // to the components.
  EXPECT_FLOAT_EQ(h->time().deltaTime, 1.f / 3.f);
}

}  // namespace

// A platform whose files come over a network holds a requested load until the
// scene's files are in: the current scene plays on meanwhile, the latest
// request still wins, and a failing readiness hook never holds a load for ever.
TEST_F(LifecycleTest, ReadinessHookHoldsARequestedLoadUntilReady) {
  h->scenes().add("One", [this](Runtime&) { make("one"); });
  h->scenes().add("Two", [this](Runtime&) { make("two"); });
  h->scenes().add("Three", [this](Runtime&) { make("three"); });
  h.loadScene("One");
  std::vector<std::string> asked;
  bool ready = false;
  // The hook gets the name of the requested scene and answers whether the load may go ahead. It is
  // asked again in each frame while the load is held, hence three entries after three frames.
  h->setSceneReadiness([&](const std::string& name) {
    asked.push_back(name);
    return ready;
  });

  h->loadScene("Two");
  for (int i = 0; i < 3; ++i) h.frame();
  EXPECT_EQ(h->activeSceneName(), "One");
  EXPECT_NE(h->find("one"), nullptr);
  EXPECT_EQ(h->pendingSceneName(), "Two");
  EXPECT_EQ(asked, (std::vector<std::string>{"Two", "Two", "Two"}));

  h->loadScene("Three");  // a later request replaces the held one
  h.frame();
  EXPECT_EQ(h->activeSceneName(), "One");
  ready = true;
  h.frame();
  EXPECT_EQ(h->activeSceneName(), "Three");
  EXPECT_NE(h->find("three"), nullptr);
  // The replaced request is dropped for good: once the hook says yes, only the latest scene is
  // built.
  EXPECT_EQ(h->find("two"), nullptr);
  EXPECT_EQ(h->pendingSceneName(), "");

  // Held at once too: a load outside a frame waits for the frames to come.
  ready = false;
  // True here means that the request was accepted. The active scene stays the same until a later
  // frame finds the hook ready.
  EXPECT_TRUE(h->loadSceneNow("One"));
  EXPECT_EQ(h->activeSceneName(), "Three");
  ready = true;
  h.frame();
  EXPECT_EQ(h->activeSceneName(), "One");

  h.expectFaults();
  // A hook that throws counts as ready: the fault is logged and the load goes through in the same
  // frame.
  h->setSceneReadiness([](const std::string&) -> bool { throw std::runtime_error("no list"); });
  h->loadScene("Two");
  h.frame();
  EXPECT_EQ(h->activeSceneName(), "Two");
}
