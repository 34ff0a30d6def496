#include "playzone/hub/events_manager.h"

#include <filesystem>
#include <fstream>

#include "engine/ui/button.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/text.h"
#include "playzone_fixture.h"

namespace playzone::test {
namespace {

class EventsManagerTest : public PlayzoneTest {
 protected:
  EventsManagerTest() {
    clip("Music");
    load([this](engine::Runtime& rt) {
      for (const char* b : {"PhonNext", "PhonPrev", "ShapeNext", "ShapePrev", "ColorNext", "ColorPrev"})
        add<engine::Button>(rt.createObject(b));
      add<engine::Text>(rt.createObject("Count"));
      rt.createObject("Animations");
      auto& hubObject = rt.createObject("Hub");
      add<engine::AudioSource>(hubObject, {{"clip", "Music"}, {"loop", true}, {"playOnAwake", false}});
      // The audio source named in _audiosuorce sits on the hub's own object, so Hub is both the
      // owner and the reference.
      hub = &add<EventsManager>(hubObject, {{"AlphabetPhoneticsNextPre", {"PhonNext", "PhonPrev"}},
                                            {"ShapeWordsNextPre", {"ShapeNext", "ShapePrev"}},
                                            {"ColorsFlashCardsNextPre", {"ColorNext", "ColorPrev"}},
                                            {"_audiosuorce", "Hub"},
                                            {"CountingNumberUI", "Count"},
                                            {"AnimationParent", "Animations"}});
      // Set by hand instead of from a file, so the test holds the same channels as the hub and can
      // raise them and count their handlers.
      hub->_events = events;
    });
  }

  bool enabled(const char* button) { return h->find(button)->getComponent<engine::Button>()->enabled(); }

  // Shared ownership keeps the channels alive after the hub is destroyed, which is when the
  // handler counts are read again.
  std::shared_ptr<Events> events = std::make_shared<Events>();
  EventsManager* hub = nullptr;
};

TEST_F(EventsManagerTest, EachChannelReachesItsHandler) {
  auto* music = h->find("Hub")->getComponent<engine::AudioSource>();
  // Started here because playOnAwake is off; otherwise the check that the music stopped would pass
  // without the channel doing anything.
  music->play();
  auto* count = h->find("Count")->getComponent<engine::Text>();

  events->_disableButton.raise();
  events->_disableButtoncolors.raise();
  events->_stopMusic.raise();
  events->_countingUI.raise("seven");
  events->_setactivefalseNumberAnimations.raise();

  EXPECT_FALSE(enabled("PhonNext"));
  EXPECT_FALSE(enabled("PhonPrev"));
  EXPECT_FALSE(enabled("ColorNext"));
  EXPECT_FALSE(enabled("ColorPrev"));
  // The shape buttons belong to neither of the two raised button channels, so one still being on
  // shows that a channel reaches just its own pair.
  EXPECT_TRUE(enabled("ShapeNext"));
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(count->text, "seven");
  EXPECT_FALSE(h->find("Animations")->activeSelf());
}

TEST_F(EventsManagerTest, DisabledOrDestroyedHubLeavesNoHandlerOnTheSharedChannels) {
  // One handler on each of the five channels gives 5. A sum is enough because the disabled hub
  // must bring it to exactly 0.
  std::size_t whileEnabled = events->_stopMusic.size() + events->_disableButton.size() +
                             events->_disableButtoncolors.size() + events->_countingUI.size() +
                             events->_setactivefalseNumberAnimations.size();

  hub->setEnabled(false);
  events->_countingUI.raise("ignored");
  std::size_t whileDisabled = events->_stopMusic.size() + events->_disableButton.size() +
                              events->_disableButtoncolors.size() + events->_countingUI.size() +
                              events->_setactivefalseNumberAnimations.size();
  // Enabled again before it is destroyed, so the destruction has handlers to remove and is tested
  // apart from disabling.
  hub->setEnabled(true);
  h->destroy(*h->find("Hub"));
  // Destruction is followed by a frame so that it is complete before the channels are counted.
  h.frame();

  EXPECT_EQ(whileEnabled, 5u);
  EXPECT_EQ(whileDisabled, 0u);
  // Still empty although "ignored" was raised, because the hub was disabled at that moment.
  EXPECT_EQ(h->find("Count")->getComponent<engine::Text>()->text, "");
  EXPECT_EQ(events->_countingUI.size(), 0u);
  EXPECT_EQ(events->_stopMusic.size(), 0u);
}

// An operation name, the two buttons it turns off, and how long they stay off.
struct CoolDownCase {
  const char* op;
  const char* first;
  const char* second;
  double seconds;
};

// Each button pair has two operation names with the same effect and time, and both spellings are
// called by name.
const CoolDownCase kCoolDowns[] = {
    {"Buttondisable", "PhonNext", "PhonPrev", 3},        {"disablebutton", "PhonNext", "PhonPrev", 3},
    {"ButtondisableForShape", "ShapeNext", "ShapePrev", 1.5}, {"disablebuttonShape", "ShapeNext", "ShapePrev", 1.5},
    {"ButtondisableColor", "ColorNext", "ColorPrev", 1.5}, {"disablebuttoncolor", "ColorNext", "ColorPrev", 1.5},
};

TEST_F(EventsManagerTest, CoolDownTurnsBothButtonsOffForItsTime) {
  for (const auto& c : kCoolDowns) {
    SCOPED_TRACE(c.op);
    hub->callOperation(c.op, {});
    bool offAtOnce = !enabled(c.first) && !enabled(c.second);
    // One frame short of the full time. For 3 seconds at 60 frames a second the buttons are off
    // after 179 frames and on after 180.
    h.step(c.seconds - 1.0 / 60);
    bool offJustBefore = !enabled(c.first) && !enabled(c.second);
    // Ends the cool-down and also leaves the buttons on, so the next case can start on the same
    // hub.
    h.frame();

    EXPECT_TRUE(offAtOnce);
    EXPECT_TRUE(offJustBefore);
    EXPECT_TRUE(enabled(c.first));
    EXPECT_TRUE(enabled(c.second));
  }
}

TEST_F(EventsManagerTest, CoolDownStartedTwiceEnablesTheButtonsWhenTheFirstCopyEnds) {
  for (const auto& c : kCoolDowns) {
    SCOPED_TRACE(c.op);
    hub->callOperation(c.op, {});
    // The second start comes 1 second into the first, and neither cancels nor extends it. A 3
    // second cool-down turns the buttons on at 3 seconds although the second copy runs until 4; a
    // 1.5 second one does so at 1.5, with the second ending at 2.5.
    h.step(1);
    hub->callOperation(c.op, {});
    h.step(c.seconds - 1);
    bool onAtFirstEnd = enabled(c.first) && enabled(c.second);
    // Runs to the end of the second copy, which must leave the buttons on.
    h.step(1);

    EXPECT_TRUE(onAtFirstEnd);
    EXPECT_TRUE(enabled(c.first) && enabled(c.second));
  }
}

TEST_F(EventsManagerTest, DirectOperationsStopMusicWriteTheCountAndShowOrHideTheAnimations) {
  auto* music = h->find("Hub")->getComponent<engine::AudioSource>();
  engine::SceneObject& animations = *h->find("Animations");
  music->play();

  // The argument is wrapped in a std::string, so the operation receives a string object and not a
  // character pointer.
  hub->callOperation("CountingNumber", std::string("3"));
  hub->callOperation("SetActiveFalseNumbers", {});
  // Noted before the animations are shown again, as the final state alone could not tell whether
  // hiding worked.
  bool hidden = !animations.activeSelf();
  hub->callOperation("SetActiveTrueNumbers", {});
  hub->callOperation("StopMusic", {});

  EXPECT_EQ(h->find("Count")->getComponent<engine::Text>()->text, "3");
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(animations.activeSelf());
  EXPECT_FALSE(music->isPlaying());
}

// The shared object outlives scenes: the hub of a reloaded scene file
// subscribes to the same channels, and the old hub is gone from them.
TEST(EventsAssetTest, SceneFilesShareOneEventsObjectThatOutlivesTheScene) {
  registerOnce();
  harness::HarnessConfig config;
  config.assetFolders = {PLAYNEST_ASSETS};
  harness::Harness h(config);
  // Here the channels are named in the scene data, so the loader has to find the object by name,
  // unlike the fixture, which assigns it directly.
  Json scene{{"objects", {{{"name", "Hub"}, {"components", {{{"type", "EventsManager"}, {"_events", "Events"}}}}}}}};
  h->scenes().add("HubScene", [scene](engine::Runtime& rt) { engine::SceneLoader(rt).load(scene, "HubScene.json"); });

  h.loadScene("HubScene");
  // Holding this pointer over the reload keeps the object alive, so equal pointers below mean the
  // same object and not a new one at a reused address.
  auto first = h->find("Hub")->getComponent<EventsManager>()->_events;
  h.loadScene("HubScene");
  auto second = h->find("Hub")->getComponent<EventsManager>()->_events;

  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  // Two hubs have subscribed in turn, so a count of 1 shows that the first one left its channel
  // when its scene was replaced.
  EXPECT_EQ(second->_stopMusic.size(), 1u);
  EXPECT_EQ(Events::load("Events", h->assets()), first);
}

TEST(EventsAssetTest, MissingOrForeignEventsFileIsRefusedWithALogLine) {
  registerOnce();
  auto folder = harness::makeTempFolder("playzone-events");
  std::filesystem::create_directories(folder / "objects");
  // A readable file of another type: the name is found, but the type in it must make the load
  // fail.
  std::ofstream(folder / "objects" / "Other.json") << R"({"type": "Palette"})";
  harness::HarnessConfig config;
  config.assetFolders = {folder};
  harness::Harness h(config);

  auto foreign = Events::load("Other", h->assets());
  auto missing = Events::load("Nowhere", h->assets());
  // A name that climbs out of the objects folder gives a null pointer, like the other two
  // failures.
  auto climbing = Events::load("../Other", h->assets());

  EXPECT_FALSE(foreign);
  EXPECT_FALSE(missing);
  EXPECT_FALSE(climbing);
  EXPECT_TRUE(h.loggedContaining("is not an Events object"));
  EXPECT_TRUE(h.loggedContaining("No Events object named 'Nowhere'"));
  // Reached even when a check above fails, because EXPECT lets the test run on where ASSERT would
  // return and leave the folder behind.
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace playzone::test
