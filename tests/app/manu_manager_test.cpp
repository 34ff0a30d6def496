/*
 * Calls the hub's operations and watches what comes out: the visit count in the preferences, the
 * analytics event, the scene loaded and the outside link opened. A counted operation adds one to
 * its stored count and reports its prefix joined to the new count; then it loads its scene after a
 * short delay or opens its address. The gallery skips both the count and the delay. Other tests
 * cover the camera mask, changed by a timer that ends with the hub, and the trigger set on a
 * tagged animator.
 */
#include "app/manu_manager.h"

#include "app/target_framrate.h"
#include "app_fixture.h"
#include "engine/render/animator.h"
#include "engine/storage/preferences.h"

namespace app {
namespace {

class HubTest : public test::AppTest {
 protected:
  HubTest() {
    h->scenes().add("MenuScene", [](engine::Runtime& rt) {
      addMainCamera(rt);
      rt.createObject("Hub").addComponent<ManuManager>();
      rt.createObject("Back").addComponent<targetFramrate>();
    });
  }

  ManuManager& hub() { return only<ManuManager>(); }
  int mask() { return h->mainCamera()->cullingMask; }
};

// One counted operation and its traces. Exactly one of scene and address is set, and the test
// branches on scene.
struct HubRow {
  const char* op;
  const char* key;
  const char* prefix;
  const char* scene;                         // nullptr: an outside address
  std::string platform::Settings::*address;  // for outside addresses
};

// Keys and prefixes do not follow the operation names: contactus counts under "android" and opens
// contactAddress, while gotoandroid counts under "mail" and opens storePageAddress. Stored counts
// hang on these exact keys, upper and lower case included.
const HubRow kRows[] = {
    {"AirHockey", "airhockeycount", "Openairhockey", "AirHockeyHome", nullptr},
    {"BasketBall", "basketballcount", "Openbasketball", "BasketBallHome", nullptr},
    {"Bowling", "bowlingcount", "Openbowling", "BowlingHome", nullptr},
    {"Football", "FootballCount", "OpenFootBall", "FootballHome", nullptr},
    {"Paintinghome", "paintcount", "Openpaint", "PaintingHome", nullptr},
    {"Dart", "dartcount", "Opendart", "DartHome", nullptr},
    {"CartoonHome", "cartooncount", "Opencartoon", "CartoonHome", nullptr},
    {"MathQuizgame", "mathcount", "Openmath", "MathQuiz", nullptr},
    {"PlayGameHome", "PlayHouse", "openPlayHouse", "PlayRoomHome", nullptr},
    {"GotoInstagram", "instagram", "Openinstagram", nullptr, &platform::Settings::socialPageAddress},
    {"GotoYoutube", "youtube", "Openyoutube", nullptr, &platform::Settings::videoChannelAddress},
    {"contactus", "android", "Openandroid", nullptr, &platform::Settings::contactAddress},
    {"gotoandroid", "mail", "Openmail", nullptr, &platform::Settings::storePageAddress},
};

TEST_F(HubTest, CountedOperationsAsTable) {
  for (const HubRow& row : kRows) {
    // A new harness for each row starts with no stored counts, so each first call must give 1 and
    // one event.
    harness::Harness fresh;
    platform::test::HarnessServices freshSvc(fresh);
    fresh->scenes().add("MenuScene", [](engine::Runtime& rt) { rt.createObject("Hub").addComponent<ManuManager>(); });
    // Empty scenes under the catalogue's other names give the operations something to load;
    // MenuScene is skipped so that the hub above stays.
    for (const char* name : test::kCatalogue)
      if (std::string(name) != "MenuScene") fresh->scenes().add(name, [](engine::Runtime&) {});
    fresh.loadScene("MenuScene");
    auto& manager = *fresh->findComponent<ManuManager>();

    manager.callOperation(row.op, {});
    fresh.step(0.05);
    // The delay is bracketed: still on the hub after 0.05 s, in the new scene by 0.15 s.
    std::string sceneBeforeDelay = fresh->activeSceneName();
    fresh.step(0.1);

    EXPECT_EQ(fresh->prefs().getInt(row.key), 1) << row.op;
    EXPECT_EQ(freshSvc->analytics.events(), (std::vector<std::string>{std::string(row.prefix) + "1"})) << row.op;
    EXPECT_EQ(sceneBeforeDelay, "MenuScene") << row.op;
    if (row.scene) {
      EXPECT_EQ(fresh->activeSceneName(), row.scene) << row.op;
      EXPECT_TRUE(freshSvc->links.opened().empty()) << row.op;
    } else {
      EXPECT_EQ(fresh->activeSceneName(), "MenuScene") << row.op << ": the hub stays";
      // The row names a field of the settings; the link opened must be that address in the form
      // checkLink returns.
      EXPECT_EQ(freshSvc->links.opened(),
                (std::vector<std::string>{*platform::checkLink(freshSvc->all.settings.*row.address)}))
          << row.op;
    }
    // One write in all, so an operation may not save anything besides its own count.
    ASSERT_EQ(fresh.prefWrites().size(), 1u) << row.op;
    EXPECT_EQ(fresh.prefWrites()[0].key, row.key) << row.op;
  }
}

TEST_F(HubTest, CountsContinueFromTheStoreOnEveryHubVisit) {
  // A count of 41 from an earlier run must be picked up when the hub loads, so the next call
  // reports Openmail42.
  h->prefs().setInt("mail", 41);
  h.loadScene("MenuScene");
  EXPECT_EQ(hub().cachedCount("mail"), 41);

  hub().PlayGameHome();
  h.step(0.2);
  ASSERT_EQ(h->activeSceneName(), "PlayRoomHome");
  h.loadScene("MenuScene");
  hub().PlayGameHome();
  hub().gotoandroid();

  EXPECT_EQ(svc->analytics.events(), (std::vector<std::string>{"openPlayHouse1", "openPlayHouse2", "Openmail42"}));
  EXPECT_EQ(h->prefs().getInt("PlayHouse"), 2);
}

TEST_F(HubTest, GalleryOpensAtOnceAndCountsNothing) {
  h.loadScene("MenuScene");
  // Taken after the load, so that only writes made by the operation are compared.
  std::size_t writesBefore = h.prefWrites().size();

  hub().callOperation("gallery", {});
  h.frame();

  EXPECT_EQ(h->activeSceneName(), "Gallery");
  EXPECT_EQ(h.prefWrites().size(), writesBefore);
  EXPECT_TRUE(svc->analytics.events().empty());
}

TEST_F(HubTest, LayerTenAppearsAfterThreeSeconds) {
  h.loadScene("MenuScene");
  int atStart = mask();

  h.step(2.95);
  int justBefore = mask();
  h.step(0.1);

  // 1023 is bits 0 to 9, the first ten layers; adding bit 10 (1024) gives 2047. The steps end at
  // 2.95 s and 3.05 s, on either side of the change.
  EXPECT_EQ(atStart, 1023);
  EXPECT_EQ(justBefore, 1023);
  EXPECT_EQ(mask(), 2047);
  EXPECT_TRUE(h->mainCamera()->draws(10));
}

TEST_F(HubTest, LeavingTheHubDropsThePendingMaskChange) {
  // The next scene's camera gets a mask without bit 10, so a change arriving late from the hub
  // would show.
  h->scenes().add("PlayRoomHome", [](engine::Runtime& rt) { addMainCamera(rt).cullingMask = 5; });
  h.loadScene("MenuScene");
  hub().PlayGameHome();

  // Runs past the three seconds at which the hub would have changed the mask.
  h.step(4);

  EXPECT_EQ(h->activeSceneName(), "PlayRoomHome");
  EXPECT_EQ(mask(), 5);
}

TEST_F(HubTest, AnimationNumberSetsTheTriggerOnTheTaggedAnimator) {
  // Registers MenuScene again over the fixture's version, which has no tagged object; this must
  // come before the load.
  h->scenes().add("MenuScene", [](engine::Runtime& rt) {
    addMainCamera(rt);
    rt.createObject("Hub").addComponent<ManuManager>();
    auto& a = rt.createObject("Board");
    a.setTag("Animator");
    a.addComponent<engine::Animator>();
  });
  h.loadScene("MenuScene");

  hub().callOperation("AnimationNumber", std::string("Number3"));

  EXPECT_TRUE(h->find("Board")->getComponent<engine::Animator>()->isTriggerSet("Number3"));
}

TEST_F(HubTest, AnimationNumberWithoutAnimatorIsLogged) {
  h.loadScene("MenuScene");

  hub().AnimationNumber("Number3");

  EXPECT_TRUE(h.loggedContaining("found no animator on an object tagged \"Animator\""));
}

TEST_F(HubTest, TargetFramrateGoesBackToTheHubAtOnce) {
  h.loadScene("MenuScene");
  hub().gallery();
  h.frame();
  // Gallery gets the component only now, for the second load; the test calls it there rather than
  // on the hub's own copy.
  h->scenes().add("Gallery", [](engine::Runtime& rt) { rt.createObject("Back").addComponent<targetFramrate>(); });
  h.loadScene("Gallery");

  only<targetFramrate>().callOperation("Mainmenu", {});
  h.frame();

  EXPECT_EQ(h->activeSceneName(), "MenuScene");
}

}  // namespace
}  // namespace app
