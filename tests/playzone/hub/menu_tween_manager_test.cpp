#include "playzone/hub/menu_tween_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/render/particle_effect.h"
#include "engine/time/tweens.h"
#include "playzone/hub/events_manager.h"
#include "playzone_fixture.h"
#include "services/review_managers.h"

namespace playzone::test {
namespace {

// Differs from every slide target and park position in the tables below, so a panel that never
// moved cannot pass for one that arrived.
constexpr engine::Vec2 kStart{300, 200};
// Each string is both a field name of the component and the prefix of three panel names. "Menus"
// with index 1 gives the object "Menus1", found at "Canvas/Menus1"; changing a spelling here also
// changes the key under which build() hands over the panels.
const char* const kLists[] = {"Menus", "BelowMenus", "NumbersMenu", "ColorsMEnu", "ShapesMenu", "AnimalsMenu"};

class MenuTweenManagerTest : public PlayzoneTest {
 protected:
  MenuTweenManagerTest() {
    clip("Music");
    h->scenes().add("Zone", [this](engine::Runtime& rt) { build(rt); });
    h.loadScene("Zone");
    grab();
  }

  void build(engine::Runtime& rt) {
    auto& ui = canvas(rt).object();
    Json fields{{"_reviewManager", "Review"}, {"_eventsmanager", "Hub"}, {"MainMenu", "Canvas/MainMenu"}};
    // The main menu starts 1500 units to the left of its resting place at (0, 0), which gives the
    // slide-in a distance to cover.
    panel("MainMenu", ui, {-1500, 0});
    for (const char* list : kLists) {
      fields[list] = Json::array();
      for (int i = 0; i < 3; ++i) {
        std::string name = std::string(list) + std::to_string(i);
        panel(name, ui, kStart);
        fields[list].push_back("Canvas/" + name);
      }
    }
    auto& burst0 = object("Burst0");
    // A burst that played on awake would report isPlaying() without any call to
    // PlayParticleSystems, so both have it turned off.
    add<engine::ParticleEffect>(burst0).playOnAwake = false;
    auto& burst1 = object("Burst1");
    add<engine::ParticleEffect>(burst1).playOnAwake = false;
    fields["_particleSystems"] = {"Burst0", "Burst1"};

    object("Numbers");
    auto& hub = object("Hub");
    // The audio source and the events manager sit on the same object, so `_audiosuorce` and grab()
    // both reach this source through "Hub". With playOnAwake off, the music waits until a test
    // starts it.
    add<engine::AudioSource>(hub, {{"clip", "Music"}, {"loop", true}, {"playOnAwake", false}});
    add<EventsManager>(hub, {{"_audiosuorce", "Hub"}, {"AnimationParent", "Numbers"}});
    add<services::ReviewManagers>(object("Review"));
    add<MenuTweenManager>(object("Menu"), fields);
  }

  void grab() {
    menu = h->find("Menu")->getComponent<MenuTweenManager>();
    music = h->find("Hub")->getComponent<engine::AudioSource>();
  }

  engine::RectTransform& panelOf(const std::string& list, int i) {
    return *h->find("Canvas/" + list + std::to_string(i))->getComponent<engine::RectTransform>();
  }

  MenuTweenManager* menu = nullptr;
  engine::AudioSource* music = nullptr;
};

struct SlideCase {
  const char* op;
  const char* list;
  engine::Vec2 target;
  // 9 frames are 0.15 s, the delay of every opening in the table; 15 frames are 0.25 s, the delay
  // of every closing.
  int delayFrames;  // at 60 frames a second
};

TEST_F(MenuTweenManagerTest, EveryOpenAndCloseSlidesItsPanelAfterItsDelayForHalfASecond) {
  const SlideCase cases[] = {
      {"OpenMenus", "Menus", {0, 0}, 9},                {"CloseMenus", "Menus", {-2094, -30}, 15},
      {"OpenBelowMenus", "BelowMenus", {0, -100}, 9},   {"CloseBelowMenus", "BelowMenus", {0, -1200}, 15},
      {"OpenNumbersMenus", "NumbersMenu", {0, -100}, 9}, {"CloseNumberMenus", "NumbersMenu", {0, -1200}, 15},
      {"OpenColorsMenus", "ColorsMEnu", {0, -100}, 9},  {"CloseColorsMenus", "ColorsMEnu", {0, -1200}, 15},
      {"OpenShapeMenu", "ShapesMenu", {0, -100}, 9},    {"CloseShapesMenu", "ShapesMenu", {0, -1200}, 15},
      {"OpenAnimalMenu", "AnimalsMenu", {0, -100}, 9},  {"CloseAnimalMenu", "AnimalsMenu", {0, -1200}, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    // Reloading per case puts the panels back at kStart, so an open and a close of the same list
    // do not affect each other.
    h.loadScene("Zone");
    grab();
    engine::RectTransform& p = panelOf(c.list, 1);

    menu->callOperation(c.op, 1);
    // Counted from the call with a delay of d frames, the samples fall at d - 1, d + 15, d + 29
    // and d + 30. For an opening, d = 9 gives frames 8, 24, 38 and 39: still at rest, half way
    // through the 30-frame slide, one frame short, and arrived.
    h.frames(c.delayFrames - 1);
    engine::Vec2 beforeDelay = p.anchoredPosition();
    h.frames(16);
    engine::Vec2 halfway = p.anchoredPosition();
    h.frames(14);
    engine::Vec2 justBeforeEnd = p.anchoredPosition();
    h.frame();
    engine::Vec2 atEnd = p.anchoredPosition();

    EXPECT_EQ(beforeDelay, kStart) << str(beforeDelay);
    EXPECT_NE(halfway, kStart) << str(halfway);
    // Guards against a slide that is too short: such a panel would already rest on its target and
    // still satisfy the final check.
    EXPECT_NE(justBeforeEnd, c.target) << str(justBeforeEnd);
    EXPECT_EQ(atEnd, c.target) << "expected " << str(c.target) << ", got " << str(atEnd);
    EXPECT_EQ(panelOf(c.list, 0).anchoredPosition(), kStart) << "another panel of the list moved";
  }
}

TEST_F(MenuTweenManagerTest, MainMenuSlidesInOverAQuarterSecondOnStart) {
  engine::RectTransform& main = *h->find("Canvas/MainMenu")->getComponent<engine::RectTransform>();
  engine::Vec2 afterFirstFrame = main.anchoredPosition();

  // 13 frames and then 2 more make 15 frames, or 0.25 s, after the first sample. The sample in
  // between must still be off target, which sets a lower limit on the length of the slide.
  h.frames(13);
  engine::Vec2 nearlyThere = main.anchoredPosition();
  h.frames(2);

  EXPECT_NE(afterFirstFrame, engine::Vec2(0, 0));
  EXPECT_NE(nearlyThere, engine::Vec2(0, 0));
  EXPECT_EQ(main.anchoredPosition(), engine::Vec2(0, 0)) << str(main.anchoredPosition());
}

struct ParkCase {
  const char* op;
  const char* list;
  engine::Vec3 park;
};

TEST_F(MenuTweenManagerTest, ClosedPanelJumpsToItsParkLocalPositionOneSecondAfterTheClose) {
  const ParkCase cases[] = {
      {"CloseMenus", "Menus", {21207, -30, 0}},         {"CloseBelowMenus", "BelowMenus", {0, 1100, 0}},
      {"CloseNumberMenus", "NumbersMenu", {0, 1100, 0}}, {"CloseColorsMenus", "ColorsMEnu", {0, 1100, 0}},
      {"CloseShapesMenu", "ShapesMenu", {0, 1100, 0}},  {"CloseAnimalMenu", "AnimalsMenu", {0, 1100, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    h.loadScene("Zone");
    grab();
    engine::RectTransform& p = panelOf(c.list, 2);

    menu->callOperation(c.op, 2);
    // The slide of a close is over by frame 15 + 30 = 45, and the jump comes at frame 60. Sampling
    // at 59 and 60 pins the jump to a single frame.
    h.frames(59);
    engine::Vec3 before = p.transform().localPosition();
    h.frame();
    engine::Vec3 after = p.transform().localPosition();

    EXPECT_NE(before, c.park) << str(before);
    EXPECT_EQ(after, c.park) << "expected " << str(c.park) << ", got " << str(after);
    // Anchors at the lower-left corner: the park position is a local one, not an anchored one.
    EXPECT_NE(p.anchoredPosition(), engine::Vec2(c.park.x, c.park.y));
  }
}

TEST_F(MenuTweenManagerTest, OnlyMainPanelTwoStartsTheReviewPromptAndEachOpeningStartsANewOne) {
  auto& review = svc->review;

  menu->OpenMenus(0);
  menu->OpenMenus(1);
  // The count is read between the calls because one total at the end could not tell which panel
  // index had created a client.
  int afterOtherPanels = review.clientsCreated();
  menu->OpenMenus(2);
  int afterFirst = review.clientsCreated();
  menu->OpenMenus(2);
  // No frame passes between the two openings of panel 2, so the second starts while the first
  // prompt is still under way. Clients are counted as soon as the calls return, while the requests
  // are checked after this wait.
  h.step(1.1);

  EXPECT_EQ(afterOtherPanels, 0);
  EXPECT_EQ(afterFirst, 1);
  EXPECT_EQ(review.clientsCreated(), 2);
  EXPECT_EQ(review.requests(), 2);
}

struct FlagCase {
  const char* op;
  int value;
  // Points at a static member, so it needs no instance of the manager.
  int* flag;
  int expected;
};

TEST_F(MenuTweenManagerTest, FlagsRecordWhichPanelIsOpen) {
  using Manager = MenuTweenManager;
  const FlagCase steps[] = {
      {"OpenBelowMenus", 1, &Manager::isStartedAlphabet, 1},  {"OpenBelowMenus", 2, &Manager::isStartedAlphabet, 2},
      {"CloseBelowMenus", 1, &Manager::isStartedAlphabet, 0}, {"OpenColorsMenus", 1, &Manager::isStarted, 1},
      {"OpenColorsMenus", 2, &Manager::isStarted, 2},         {"CloseColorsMenus", 0, &Manager::isStarted, 0},
      {"OpenShapeMenu", 2, &Manager::isStartedShapes, 2},     {"CloseShapesMenu", 1, &Manager::isStartedShapes, 0},
      {"OpenAnimalMenu", 0, &Manager::isStartedAnimal, 9},    {"OpenAnimalMenu", 2, &Manager::isStartedAnimal, 9},
      {"CloseAnimalMenu", 1, &Manager::isStartedAnimal, 10},
  };
  int animalBeforeAnyOpen = M::isStartedAnimal;
  for (const auto& s : steps) {
    menu->callOperation(s.op, s.value);

    EXPECT_EQ(*s.flag, s.expected) << s.op << "(" << s.value << ")";
  }
  EXPECT_EQ(animalBeforeAnyOpen, 0);
}

TEST_F(MenuTweenManagerTest, FlagsKeepTheirValuesAcrossASceneReload) {
  menu->OpenBelowMenus(2);
  menu->OpenColorsMenus(1);
  menu->OpenShapeMenu(2);
  menu->OpenAnimalMenu(0);

  h.loadScene("Zone");

  // The flags are read through the class because `menu` still points at the component of the
  // replaced scene.
  EXPECT_EQ(MenuTweenManager::isStartedAlphabet, 2);
  EXPECT_EQ(MenuTweenManager::isStarted, 1);
  EXPECT_EQ(MenuTweenManager::isStartedShapes, 2);
  EXPECT_EQ(MenuTweenManager::isStartedAnimal, 9);
}

TEST_F(MenuTweenManagerTest, ClosingAnAlphabetPanelStopsTheMusic) {
  music->play();
  // Kept so that the silence checked at the end is known to come from the close and not from music
  // that never started.
  bool playingBefore = music->isPlaying();

  menu->CloseBelowMenus(0);

  EXPECT_TRUE(playingBefore);
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(MenuTweenManagerTest, OnlyNumberPanelTwoShowsTheNumberAnimationsAndAnyCloseHidesThem) {
  engine::SceneObject& numbers = *h->find("Numbers");
  // Hidden first, so that only a call that shows the object can make it active.
  numbers.setActive(false);

  menu->OpenNumbersMenus(0);
  menu->OpenNumbersMenus(1);
  bool afterOtherPanels = numbers.activeSelf();
  menu->OpenNumbersMenus(2);
  bool afterPanelTwo = numbers.activeSelf();
  menu->CloseNumberMenus(0);

  EXPECT_FALSE(afterOtherPanels);
  EXPECT_TRUE(afterPanelTwo);
  EXPECT_FALSE(numbers.activeSelf());
}

TEST_F(MenuTweenManagerTest, IndexOutsideItsListChangesNothingAndStartsNothing) {
  const char* const ops[] = {"OpenMenus",        "CloseMenus",       "OpenBelowMenus",  "CloseBelowMenus",
                             "OpenNumbersMenus", "CloseNumberMenus", "OpenColorsMenus", "CloseColorsMenus",
                             "OpenShapeMenu",    "CloseShapesMenu",  "OpenAnimalMenu",  "CloseAnimalMenu"};
  h.step(0.5);  // the main menu's slide-in is over
  engine::SceneObject& numbers = *h->find("Numbers");
  music->play();
  // The flag test above sees only 0, 1, 2, 9 and 10 written, so 7 reveals any ordinary write,
  // including a reset to 0.
  for (int* flag : {&MenuTweenManager::isStarted, &MenuTweenManager::isStartedAlphabet,
                    &MenuTweenManager::isStartedShapes, &MenuTweenManager::isStartedAnimal})
    *flag = 7;
  std::size_t tweensBefore = h->tweens().count();

  // The lists hold indices 0 to 2, so -1 and 3 are the nearest values outside on either side. No
  // frame runs between the two tween counts, so a difference can come only from these calls.
  for (const char* op : ops)
    for (int bad : {-1, 3}) menu->callOperation(op, bad);
  std::size_t tweensAfter = h->tweens().count();
  // Longer than the latest effect timed in these tests, the jump to the park position 1 s after a
  // close, so that a delayed effect would show in the checks below.
  h.step(1.5);

  EXPECT_EQ(tweensAfter, tweensBefore);
  EXPECT_EQ(MenuTweenManager::isStarted, 7);
  EXPECT_EQ(MenuTweenManager::isStartedAlphabet, 7);
  EXPECT_EQ(MenuTweenManager::isStartedShapes, 7);
  EXPECT_EQ(MenuTweenManager::isStartedAnimal, 7);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(numbers.activeSelf());
  EXPECT_EQ(svc->review.clientsCreated(), 0);
  for (const char* list : kLists)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panelOf(list, i).anchoredPosition(), kStart) << list << i;
}

TEST_F(MenuTweenManagerTest, ParticleBurstIsPlacedAndPlayedAndABadIndexIsRejected) {
  auto* burst0 = h->find("Burst0")->getComponent<engine::ParticleEffect>();
  auto* burst1 = h->find("Burst1")->getComponent<engine::ParticleEffect>();

  menu->PlayParticleSystems({3.5f, -2}, 1);
  // Two bursts are configured, which makes 2 the first index past the end. The checks cover both
  // bursts, so moving either of them to (9, 9) would fail.
  menu->PlayParticleSystems({9, 9}, 2);

  EXPECT_EQ(burst1->transform().position(), engine::Vec3(3.5f, -2, 0));
  EXPECT_TRUE(burst1->isPlaying());
  EXPECT_FALSE(burst0->isPlaying());
  EXPECT_EQ(burst0->transform().position(), engine::Vec3(0, 0, 0));
}

}  // namespace
}  // namespace playzone::test
