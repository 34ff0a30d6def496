/*
 * Drives the app's foreground handling with a simulated runtime and recording services. A test
 * puts sceneToOpen in the launch intent, loads the hub and resumes; the controller then logs,
 * starts the busy indicator and asks for the scene, which becomes active some frames later. The
 * hub is loaded before the resume, because the controller must exist to receive it. Other tests
 * swap the hub's builder for one with a push manager and follow its subscriptions across scene
 * loads and replaced services, and the last one times the update scene.
 */
#include "app/scene_controller.h"

#include "app/push_message_manager.h"
#include "app/update_scene_with_fire.h"
#include "app_fixture.h"

namespace app {
namespace {

class PushLaunchTest : public test::AppTest {
 protected:
  PushLaunchTest() {
    // Adding MenuScene again replaces this builder, which the push tests rely on to get a hub
    // without a controller.
    h->scenes().add("MenuScene", [](engine::Runtime& rt) { rt.createObject("Launcher").addComponent<SceneController>(); });
  }

  // Starts in the hub as the desktop program does: the scene, then one resume.
  void launch(std::optional<std::string> sceneToOpen, bool development = false) {
    auto& all = svc->all;
    all.settings.developmentEnvironment = development;
    // An extra stays in the intent after a launch, so an old one would still count when
    // sceneToOpen is not given.
    all.intent.clear();
    if (sceneToOpen) all.intent.putExtra("sceneToOpen", *sceneToOpen);
    h.loadScene("MenuScene");
    h.resume();
    // One frame handles the resume, the next requests the load and the third makes the scene
    // active.
    h.frames(3);
  }

  platform::Display& display() { return svc->all.display; }
};

TEST_F(PushLaunchTest, LaunchIntentCasesAsTable) {
  struct Case {
    const char* name;
    std::optional<std::string> extra;
    bool development;
    const char* endScene;
    bool loggedLoading;
    bool busy;
  };
  // An unknown name or a path gets as far as the loading line but leaves the hub active and the
  // display not busy. An empty extra, the current scene and the development environment stop
  // before that line.
  const Case cases[] = {
      {"no extra", std::nullopt, false, "MenuScene", false, false},
      {"empty extra", std::string(), false, "MenuScene", false, false},
      {"the current scene", std::string("MenuScene"), false, "MenuScene", false, false},
      {"another scene", std::string("PlayZoneScene"), false, "PlayZoneScene", true, true},
      {"an unknown name", std::string("NoSuchScene"), false, "MenuScene", true, false},
      {"a path", std::string("../../etc/passwd"), false, "MenuScene", true, false},
      {"the development environment", std::string("PlayZoneScene"), true, "MenuScene", false, false},
  };
  for (const Case& c : cases) {
    // Each case gets its own harness, because log lines, display calls and a surviving controller
    // would carry over into the next one.
    harness::Harness fresh;
    platform::test::HarnessServices freshSvc(fresh);
    for (const char* name : test::kCatalogue) fresh->scenes().add(name, [](engine::Runtime&) {});
    fresh->scenes().add("MenuScene", [](engine::Runtime& rt) { rt.createObject("Launcher").addComponent<SceneController>(); });
    freshSvc->all.settings.developmentEnvironment = c.development;
    if (c.extra) freshSvc->all.intent.putExtra("sceneToOpen", *c.extra);

    fresh.loadScene("MenuScene");
    fresh.resume();
    fresh.frames(3);

    EXPECT_EQ(fresh->activeSceneName(), c.endScene) << c.name;
    EXPECT_EQ(fresh.loggedContaining("Loading Scene: "), c.loggedLoading) << c.name;
    EXPECT_EQ(fresh.logged("Application Resumed"), !c.development) << c.name;
    EXPECT_EQ(freshSvc->all.display.busy(), c.busy) << c.name;
    EXPECT_FALSE(freshSvc->all.display.fullScreen()) << c.name;
  }
}

TEST_F(PushLaunchTest, LoadLogsStartsTheLargeBusyIndicatorAndWaitsAFrame) {
  svc->all.settings.developmentEnvironment = false;
  svc->all.intent.putExtra("sceneToOpen", "PlayZoneScene");
  h.loadScene("MenuScene");

  h.resume();
  h.frame();
  // State is copied after each frame and checked at the end, since the wait shows only between
  // frames: nothing is pending after the first, PlayZoneScene is pending after the second and
  // active after the third.
  std::string sceneAfterResume = h->activeSceneName();
  std::string pendingAfterResume = h->pendingSceneName();
  h.frame();
  std::string pendingNextFrame = h->pendingSceneName();
  h.frame();

  EXPECT_TRUE(h.logged("Application Resumed"));
  EXPECT_TRUE(h.logged("Loading Scene: PlayZoneScene"));
  EXPECT_EQ(display().calls(),
            (std::vector<std::string>{"full screen off", "busy style large", "busy start"}));
  EXPECT_EQ(sceneAfterResume, "MenuScene");
  EXPECT_TRUE(pendingAfterResume.empty()) << "the load waits one frame";
  EXPECT_EQ(pendingNextFrame, "PlayZoneScene");
  EXPECT_EQ(h->activeSceneName(), "PlayZoneScene");
}

TEST_F(PushLaunchTest, EveryReturnToTheForegroundOpensTheSceneAgain) {
  launch("PlayZoneScene");
  // Goes back to the hub by hand. The extra is still in the intent, so the resume below opens
  // PlayZoneScene again; launch made the first of the two resumes counted.
  h.loadScene("MenuScene");
  ASSERT_EQ(h->activeSceneName(), "MenuScene");

  h.pause();
  h.frame();
  h.resume();
  h.frames(3);

  EXPECT_TRUE(h.logged("Application Paused"));
  EXPECT_EQ(h.countLogged("Application Resumed"), 2);
  EXPECT_EQ(h->activeSceneName(), "PlayZoneScene");
}

TEST_F(PushLaunchTest, SecondControllerDestroysItsObjectAndKeepsTheFirst) {
  launch(std::nullopt);
  SceneController* first = SceneController::live();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(SceneController::instance.tryGet(), first);

  // Builds a second Launcher while the first has survived the load, so the newer controller has to
  // remove its whole object, not just itself.
  h.loadScene("MenuScene");

  EXPECT_EQ(SceneController::live(), first);
  EXPECT_EQ(SceneController::instance.tryGet(), first);
  EXPECT_EQ(h->findComponents<SceneController>().size(), 1u);
  EXPECT_EQ(h->findAllWithTag("Untagged").size(), 1u) << "the copy's object is gone";
}

TEST_F(PushLaunchTest, DevelopmentEnvironmentIgnoresPauseAndResume) {
  launch("PlayZoneScene", true);

  h.pause();
  h.frame();
  h.resume();
  h.frames(3);

  EXPECT_FALSE(h.loggedContaining("Application"));
  EXPECT_EQ(h->activeSceneName(), "MenuScene");
}

TEST_F(PushLaunchTest, PushMessagesAreLoggedWithoutTheToken) {
  h->scenes().add("MenuScene", [](engine::Runtime& rt) { rt.createObject("Push").addComponent<PushMessageManager>(); });
  h.loadScene("MenuScene");

  svc->all.push.postToken("secret-device-token");
  // The sender's name holds a line break followed by the text of a real log line. The break has to
  // come out as the four characters \x0a, so no separate Application Resumed entry appears.
  svc->all.push.postMessage({"maker\nApplication Resumed", {{"sceneToOpen", "PlayZoneScene"}}});
  h.frame();

  EXPECT_TRUE(h.logged("Received a registration token"));
  EXPECT_TRUE(h.logged("Received a message from: maker\\x0aApplication Resumed"));
  EXPECT_FALSE(h.loggedContaining("secret-device-token"));
  EXPECT_FALSE(h.logged("Application Resumed"));
}

TEST_F(PushLaunchTest, PushSubscriptionsEndWithTheirComponent) {
  h->scenes().add("MenuScene", [](engine::Runtime& rt) { rt.createObject("Push").addComponent<PushMessageManager>(); });
  h.loadScene("MenuScene");
  std::size_t whileLoaded = svc->all.push.subscriberCount();

  h.loadScene("Gallery");
  svc->all.push.postToken("t");
  h.frame();

  EXPECT_EQ(whileLoaded, 2u);
  EXPECT_EQ(svc->all.push.subscriberCount(), 0u);
  EXPECT_FALSE(h.loggedContaining("registration token"));
}

// The sanitizer build sees a manager that reaches into services freed before it ends.
TEST_F(PushLaunchTest, AManagerThatOutlivesItsServicesEndsWithoutTouchingThem) {
  h->scenes().add("MenuScene", [](engine::Runtime& rt) { rt.createObject("Push").addComponent<PushMessageManager>(); });
  h.loadScene("MenuScene");
  // installServices returns the set it replaces, so replaced now owns the services the manager
  // subscribed to. They are freed while the manager still lives, and loading Gallery then ends it.
  auto replaced = platform::installServices(std::make_unique<platform::Services>());
  auto views = platform::installTestServices(platform::testSettings(h.dataFolder()));
  replaced.reset();

  h.loadScene("Gallery");

  EXPECT_EQ(views.all.push.subscriberCount(), 0u);
  EXPECT_EQ(h->activeSceneName(), "Gallery");
}

// The manager ends while other services are installed, so it cannot
// unsubscribe; its own services come back and are polled again, and the
// handlers it left behind must find it gone.
TEST_F(PushLaunchTest, ServicesKeptAfterTheirManagerEndedCallNothing) {
  h->scenes().add("MenuScene", [](engine::Runtime& rt) { rt.createObject("Push").addComponent<PushMessageManager>(); });
  h.loadScene("MenuScene");
  auto own = platform::installServices(std::make_unique<platform::Services>());
  h.loadScene("Gallery");
  // Puts the first set back and keeps the other one in standIn. The reference below is taken
  // afterwards, so it names the set that still holds the old handlers.
  auto standIn = platform::installServices(std::move(own));
  platform::PushMessaging& push = platform::services().push;

  push.postToken("t");
  push.postMessage({"maker", {}});
  h.frame();

  EXPECT_EQ(push.subscriberCount(), 2u) << "the handlers are still there, so the poll reached them";
  EXPECT_FALSE(h.loggedContaining("registration token"));
  EXPECT_FALSE(h.loggedContaining("Received a message"));
}

// Foreground time reaches 1.9, 2.1, 5.9 and 6.2 seconds at the checks. The store opens between the
// first two, the hub between 3.8 and 4.1 seconds after the return. The 30 paused seconds must not
// count, or the hub would be up before the resume.
TEST_F(PushLaunchTest, UpdateSceneOpensTheStoreAfterTwoAndTheHubAfterFourForegroundSeconds) {
  h->scenes().add("UpdateScene", [](engine::Runtime& rt) { rt.createObject("Update").addComponent<UpdateSceneWithFire>(); });
  h.loadScene("UpdateScene");
  std::string store = *platform::checkLink(svc->all.settings.storePageAddress);

  h.step(1.9);
  bool openedEarly = !svc->links.opened().empty();
  h.step(0.2);
  bool openedAtTwo = svc->links.opened() == std::vector<std::string>{store};
  h.pause();
  h.step(30);
  std::string sceneWhileAway = h->activeSceneName();
  h.resume();
  h.step(3.8);
  std::string sceneBeforeFour = h->activeSceneName();
  h.step(0.3);

  EXPECT_FALSE(openedEarly);
  EXPECT_TRUE(openedAtTwo);
  EXPECT_EQ(sceneWhileAway, "UpdateScene");
  EXPECT_EQ(sceneBeforeFour, "UpdateScene");
  EXPECT_EQ(h->activeSceneName(), "MenuScene");
}

}  // namespace
}  // namespace app
