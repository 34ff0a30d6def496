/*
 * Builds small scenes in code and drives them with simulated presses, moves and frames to pin down
 * two dragging components. The counting scene has nine stage groups whose targets share one place,
 * so the group made active picks the stage under test. Its tests time sounds, animator triggers
 * and group changes from the moment of the touch or of the release. The snapping scene has two
 * pieces with one common goal, which brings out the state that both instances share. Logs are
 * cleared after loading, so expectations see only what the test caused.
 */
#include "playhouse/numbers/numbers_man.h"

#include "engine/render/animator.h"
#include "playhouse/numbers/numbers_manager.h"
#include "playhouse_fixture.h"
#include "playzone/hub/sound_manager_play_zone.h"

namespace playhouse {
namespace {

using test::addHouseCatalogue;
using test::addMainCamera;

// These names are input to the piece: touching the target at index r must give stage() == r.
// Finding42 sits at index 3, so it must select stage 3.
const char* const kTargetNames[9] = {"Finding11", "Finding22", "Finding31", "Finding42", "Finding51",
                                     "Finding63", "Finding72", "Finding81", "Finding91"};
const engine::Vec3 kPieceStart{-6, -3, 0};
const engine::Vec3 kDropPlace{6, -3, 0};
const engine::Vec3 kTargetPlace{0, 2, 0};

void addPlayZoneCatalogue(engine::Runtime& rt) {
  auto& o = rt.createObject("ZoneSounds");
  o.addComponent<engine::AudioSource>();
  auto& c = o.addComponent<playzone::SoundManagerPlayZone>();
  engine::Json numbers = engine::Json::array();
  // The order matters: stage r is expected to speak entry r of this list, under both scene names
  // used below.
  for (int i = 0; i < 10; ++i) numbers.push_back(test::makeClip(rt, "zone_number" + std::to_string(i))->name);
  test::makeClip(rt, "zone_drag");
  test::makeClip(rt, "zone_cheer");
  test::configure(c, {{"drag", "zone_drag"}, {"kidsCheering", "zone_cheer"}, {"NumbersSayingThird", numbers}});
}

// Nine stage groups, each holding its target at the same place; group
// `firstActive` is the only one shown at first.
void buildCounting(engine::Runtime& rt, int firstActive) {
  addMainCamera(rt);
  addHouseCatalogue(rt);
  addPlayZoneCatalogue(rt);
  auto& drop = rt.createObject("Drop");
  drop.transform().setPosition(kDropPlace);
  std::vector<engine::Ref<engine::SceneObject>> groups;
  std::vector<engine::Ref<engine::Animator>> animators;
  // Ten animators for nine groups: stage 0 triggers Anim1 and stage 1 triggers Anim2, and with ten
  // entries index r + 1 is still valid for the last stage, r = 8.
  for (int r = 0; r <= 9; ++r) animators.emplace_back(&rt.createObject("Anim" + std::to_string(r)).addComponent<engine::Animator>());
  for (int r = 0; r < 9; ++r) {
    auto& group = rt.createObject("Group" + std::to_string(r));
    auto& target = rt.createObject(kTargetNames[r], &group);
    target.transform().setPosition(kTargetPlace);
    // The box covers y from 1.25 to 2.75. The piece waits at y = -3 with radius 0.4, so it cannot
    // touch a target before a test moves it.
    auto& box = target.addComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {1.5f, 1.5f};
    // The targets are children of their groups and lie on top of each other, so exactly one group
    // may be active or the stage touched would be ambiguous.
    group.setActive(r == firstActive);
    groups.emplace_back(&group);
  }
  auto& piece = rt.createObject("Piece");
  piece.transform().setPosition(kPieceStart);
  piece.addComponent<engine::CircleCollider>().radius = 0.4f;
  auto& man = piece.addComponent<NumbersMan>();
  man.DropObject = &drop;
  man.NumbersParent = groups;
  man.numberanimators = animators;
}

class NumbersManTest : public test::PlayhouseTest {
 protected:
  void load(const std::string& scene, int firstActive = 0) {
    loadBuilt(scene, [firstActive](engine::Runtime& rt) { buildCounting(rt, firstActive); });
    h.clearLogs();
    h->audio().clearPlays();
  }
  NumbersMan& man() { return *h->findComponent<NumbersMan>(); }
  // Takes an absolute scene time, not a duration, so checks such as t0 + 3.95 and t0 + 4.05 do not
  // add up the rounding of earlier steps.
  void stepUntil(double t) {
    h.frameUntil(t);
  }
  // Presses the piece and holds it on the target place until a stage's
  // target is touched (a cheer plays); returns the time of the touch or -1.
  double touchAndHold() {
    h.pressWorld(pos("Piece"));
    h.frame();
    h.moveWorld(kTargetPlace);
    for (int i = 0; i < 30; ++i) {
      h.frame();
      // The scene name decides which catalogue plays, so both cheer names are counted. load()
      // emptied the plays, hence the first sum above zero marks the touch.
      if (playsOf("kidsCheering") + playsOf("zone_cheer") > 0) return h->time().time;
    }
    return -1;
  }
  void release(engine::Vec3 at) {
    h.releaseWorld(at);
    h.frame();
  }
};

TEST_F(NumbersManTest, EachTargetNameSetsItsStageLogsAndSpeaks) {
  for (int r = 0; r < 9; ++r) {
    SCOPED_TRACE(kTargetNames[r]);
    load("PlayRoomHome", r);
    std::vector<std::string> expectedLogs;
    // The exact log list depends on the stage: stage 1 gives {"i1"}, stage 2 gives {"i2",
    // "is3True"}, and stages 4 to 8 give nothing.
    if (r <= 3) expectedLogs.push_back("i" + std::to_string(r));
    if (r == 2) expectedLogs.push_back("is3True");

    double t0 = touchAndHold();

    ASSERT_GT(t0, 0) << "no cheer";
    EXPECT_EQ(h.logs(), expectedLogs);
    EXPECT_EQ(man().stage(), r);
    stepUntil(t0 + 3.95);
    EXPECT_EQ(playsOf("zone_number" + std::to_string(r)), 0);
    stepUntil(t0 + 4.05);
    EXPECT_EQ(playsOf("zone_number" + std::to_string(r)), 1) << "the number is spoken 4 s after the touch";

    release(kTargetPlace);

    // After stages 0 to 7 the released piece goes to the drop place; after the ninth it stays on
    // the target.
    engine::Vec3 expected = r < 8 ? kDropPlace : kTargetPlace;
    EXPECT_TRUE(test::near(pos("Piece"), expected)) << test::show(pos("Piece"));
    // Outlasts both delays after the release: 2 s until the group leaves and 3 s until the next
    // one appears.
    h.step(3.5);
    // Compares two truth values: the group must still be at the origin for r = 8 and must have
    // left it for every smaller r.
    EXPECT_EQ(object("Group" + std::to_string(r)).transform().position() == engine::Vec3{}, r == 8)
        << "the group stays only after the ninth stage";
    if (r < 8) {
      EXPECT_TRUE(object("Group" + std::to_string(r + 1)).activeSelf());
    }
  }
}

TEST_F(NumbersManTest, HoldingAfterTheTouchDelaysTheGroupChangeUntilTheRelease) {
  load("PlayRoomHome");

  double t0 = touchAndHold();
  ASSERT_GT(t0, 0);
  EXPECT_EQ(playsOf("kidsCheering"), 1);
  // By now 5 s have passed since the touch, more than either group delay. The group still being in
  // place shows that those delays start at the release.
  stepUntil(t0 + 5);
  EXPECT_EQ(playsOf("zone_number0"), 1);
  EXPECT_EQ(pos("Group0"), (engine::Vec3{0, 0, 0}));
  release(kTargetPlace);
  double released = h->time().time;

  // Two separate delays run from the release, each checked 0.05 s before and after: at 2 s the old
  // group leaves and the animator fires, at 3 s the next group is shown.
  stepUntil(released + 1.95);
  EXPECT_EQ(pos("Group0"), (engine::Vec3{0, 0, 0}));
  EXPECT_TRUE(object("Anim1").getComponent<engine::Animator>()->triggerHistory().empty());
  stepUntil(released + 2.05);
  EXPECT_EQ(pos("Group0"), (engine::Vec3{-1000, -1000, 0}));
  EXPECT_EQ(object("Anim1").getComponent<engine::Animator>()->triggerHistory(), std::vector<std::string>{"2"});
  stepUntil(released + 2.95);
  EXPECT_FALSE(object("Group1").activeSelf());
  stepUntil(released + 3.05);
  EXPECT_TRUE(object("Group1").activeSelf());
}

TEST_F(NumbersManTest, TheSecondStageSendsItsGroupToItsOwnPlaceOffScreen) {
  load("PlayRoomHome", 1);
  ASSERT_GT(touchAndHold(), 0);
  release(kTargetPlace);
  h.step(3.5);

  // This stage uses -990 where the first uses -1000. The trigger moves on with the stage: stage 0
  // sends "2" to Anim1, stage 1 sends "3" to Anim2.
  EXPECT_EQ(pos("Group1"), (engine::Vec3{-990, -990, 0}));
  EXPECT_EQ(object("Anim2").getComponent<engine::Animator>()->triggerHistory(), std::vector<std::string>{"3"});
  EXPECT_TRUE(object("Group2").activeSelf());
}

TEST_F(NumbersManTest, LetGoBeforeARightTouchThePieceStaysWhereItWasLetGo) {
  load("PlayRoomHome");

  // Ends clear of the target: the piece's edge reaches x = -1.6 and y = -0.6, while the target box
  // begins at x = -0.75 and y = 1.25.
  h.dragWorld(kPieceStart, {-2, -1, 0});
  h.step(3.5);

  EXPECT_TRUE(test::near(pos("Piece"), {-2, -1, 0})) << test::show(pos("Piece"));
  EXPECT_TRUE(object("Group0").activeSelf());
  EXPECT_FALSE(object("Group1").activeSelf());
  EXPECT_FALSE(NumbersMan::ismoving);
}

TEST_F(NumbersManTest, TheCatalogueIsChosenByTheActiveScene) {
  struct Case {
    const char* scene;
    const char* drag;
    const char* cheer;
  };
  for (const Case& c : {Case{"PlayRoomHome", "drag", "kidsCheering"}, Case{"CountingScene", "zone_drag", "zone_cheer"}}) {
    load(c.scene);

    ASSERT_GT(touchAndHold(), 0) << c.scene;
    h.step(4.1);

    // Only the drag and cheer sounds change with the scene; the spoken number comes from the zone
    // catalogue in both cases.
    EXPECT_EQ(played(), (std::vector<std::string>{c.drag, c.cheer, "zone_number0"})) << c.scene;
  }
}

TEST_F(NumbersManTest, WhilePressedOrDraggedIsmovingIsSet) {
  load("PlayRoomHome");
  h.pressWorld(kPieceStart);
  h.frame();
  EXPECT_TRUE(NumbersMan::ismoving);
  h.moveWorld({-5, -3, 0});
  h.frame();
  EXPECT_TRUE(NumbersMan::ismoving);
  release({-5, -3, 0});
  EXPECT_FALSE(NumbersMan::ismoving);
}

class NumbersManagerTest : public test::PlayhouseTest {
 protected:
  NumbersManagerTest() {
    loadBuilt("Snap", [](engine::Runtime& rt) {
      addMainCamera(rt);
      rt.createObject("Place");
      // Number starts at z = 0.5 so the tests can tell following, which keeps z, from snapping,
      // which sets it to the goal's 0.
      for (auto [name, at] : {std::pair{"Number", engine::Vec3{2, 1, 0.5f}}, std::pair{"Other", engine::Vec3{-3, -2, 0}}}) {
        auto& piece = rt.createObject(name);
        piece.transform().setLocalPosition(at);
        piece.addComponent<engine::BoxCollider>();
        // Place must already exist for this lookup. It stays at the origin, so a piece's local
        // position is also its offset from the goal.
        piece.addComponent<NumbersManager>().CorrectForm = rt.find("Place");
      }
    });
    h.clearLogs();
  }
  engine::Vec3 local(const std::string& name) { return object(name).transform().localPosition(); }
};

TEST_F(NumbersManagerTest, SnapsWithin0_08InXAnd0_01InYBothInclusive) {
  struct Case {
    float x, y;
    bool snaps;
  };
  const Case cases[] = {{0.05f, 0, true},     {0, 0.02f, false},   {0.08f, 0, true},
                        {-0.08f, 0.01f, true}, {0.08f, -0.01f, true}, {0.09f, 0, false},
                        {0, 0.011f, false},    {-0.0801f, 0, false}, {0, 0, true}};
  int snapped = 0;
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    // A snapped piece lies at the origin, where the press at (2, 1) would miss it, so each case
    // starts by putting it back.
    object("Number").transform().setLocalPosition({2, 1, 0.5f});
    h.pressWorld({2, 1, 0});
    h.frame();
    // Overwrites the position that following gave the piece, (0.08, 0.04), so that the release
    // judges exactly the offsets of this case.
    object("Number").transform().setLocalPosition({c.x, c.y, 0.5f});

    h.releaseWorld({2, 1, 0});
    h.frame();

    engine::Vec3 expected = c.snaps ? engine::Vec3{0, 0, 0} : engine::Vec3{2, 1, 0.5f};
    EXPECT_EQ(local("Number"), expected) << "let go at (" << c.x << ", " << c.y << "): " << test::show(local("Number"));
    if (c.snaps) {
      // The logged number keeps counting from one snap to the next: the five snapping cases log
      // "i: 1" to "i: 5", and misses do not advance it.
      ++snapped;
      EXPECT_TRUE(h.logged("StartNumberButtoonFalse")) << "case " << n;
      EXPECT_EQ(h.logs().back(), "i: " + std::to_string(snapped)) << "case " << n;
    }
    h.clearLogs();
  }
}

TEST_F(NumbersManagerTest, HeldPiecesFollowTheWorldPointDividedBy25) {
  h.pressWorld({2, 1, 0});
  h.frame();

  EXPECT_TRUE(test::near(local("Number"), {2.f / 25, 1.f / 25, 0.5f})) << "the first frame already divides";
  EXPECT_TRUE(h.logged("StartNumberButtoonTrue"));
  h.moveWorld({4.5f, 1, 0});
  h.frame();
  EXPECT_TRUE(test::near(local("Number"), {4.5f / 25, 1.f / 25, 0.5f})) << test::show(local("Number"));
  // Other was never pressed, yet it follows the same point, because the flag that makes pieces
  // follow belongs to the class and not to one piece.
  EXPECT_TRUE(test::near(local("Other"), {4.5f / 25, 1.f / 25, 0})) << "ismoving is shared: " << test::show(local("Other"));
  h.releaseWorld({4.5f, 1, 0});
  h.frame();
  EXPECT_FALSE(NumbersManager::ismoving);
  EXPECT_EQ(local("Number"), (engine::Vec3{2, 1, 0.5f})) << "far from its place it goes back";
}

}  // namespace
}  // namespace playhouse
