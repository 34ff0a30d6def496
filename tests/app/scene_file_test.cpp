/*
 * Loads scenes written as JSON through engine::SceneLoader and checks that components receive
 * their fields, that buttons call the operations they are bound to, and that bad input is refused
 * by name. sceneWithEveryComponent supplies the base scene, and the tests append further objects,
 * many of them made by button, to its "objects" list before loading. The first test goes through
 * the scene catalogue with SceneFileTest::load; the second calls the loader directly so that it
 * can catch the exception.
 */
#include <nlohmann/json.hpp>

#include "app/loadin_scene.h"
#include "app/manu_manager.h"
#include "app/menu_elements_move.h"
#include "app/menu_manager_play_zone.h"
#include "app_fixture.h"
#include "engine/ui/button.h"
#include "engine/scene/scene_loader.h"
#include "services/ads_managering.h"
#include "services/review_managers.h"

namespace app {
namespace {

using Json = nlohmann::json;

// Makes an object with one Button whose onClick list holds a single binding. The target is an id
// behind a #, so "#strip" means the object named Strip. The "arg" member is written only when one
// is given: gotoScenes is bound with 5, PlayGameHome with no argument member at all.
Json button(const char* name, const char* target, const char* component, const char* op, Json arg = nullptr) {
  Json binding{{"target", target}, {"component", component}, {"op", op}};
  if (!arg.is_null()) binding["arg"] = arg;
  return {{"name", name}, {"components", Json::array({{{"type", "Button"}, {"onClick", Json::array({binding})}}})}};
}

// Every component of the hub, transition, push-launch, strip and services
// families, configured and bound the way scene files do it.
Json sceneWithEveryComponent() {
  return Json::parse(R"({"objects": [
    {"name": "Main Camera", "id": "cam", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera"}]},
    {"name": "Hub", "id": "hub", "components": [{"type": "ManuManager"}, {"type": "targetFramrate"}]},
    {"name": "Blink", "id": "blink", "components": [{"type": "Image", "color": [0, 0, 0, 0]}]},
    {"name": "Panel", "id": "panel"},
    {"name": "Bar", "id": "bar", "components": [{"type": "Slider", "value": 0.2}]},
    {"name": "Music", "id": "music", "components": [{"type": "AudioSource"}]},
    {"name": "Ambience", "id": "ambience", "components": [{"type": "AudioSource"}]},
    {"name": "Loader", "components": [{"type": "LoadinScene", "Loadscene": "#panel", "slider": "#bar",
      "Speed": 0.5, "_audio": "#music", "audio2": "#ambience"}]},
    {"name": "ZoneMenu", "id": "zone", "components": [{"type": "MenuManagerPlayZone", "blink": "#blink"},
      {"type": "SceneAnimatorevent"}]},
    {"name": "Strip", "id": "strip", "components": [{"type": "MenuElementsMove", "CanvasToSetactiveFalse": "#panel",
      "blink": "#blink", "_cam": "#cam", "MainMenuButton": "#panel", "MainPageButton": "#bar"}]},
    {"name": "Push", "components": [{"type": "PushMessageManager"}, {"type": "SceneController"},
      {"type": "UpdateSceneWithFire", "enabled": false}]},
    {"name": "Ads", "id": "ads", "components": [{"type": "AdsManagering", "bannerKimligi": " unit/b ",
      "interstitialKimligi": "unit/i", "rewardedVideoKimligi": "unit/r", "testModu": false, "testDeviceID": "",
      "cocuklaraYonelikReklamGoster": true, "bannerPozisyonu": "TopRight"},
      {"type": "ShowAds"}, {"type": "ShowAdsInsterstital"}, {"type": "ReviewManagers"}]}
  ]})");
}

class SceneFileTest : public test::AppTest {
 protected:
  // The builder lambda takes ownership of the JSON, so the catalogue entry does not depend on the
  // parameter, which dies when this function returns.
  void load(Json scene) {
    h->scenes().add("FromFile", [scene = std::move(scene)](engine::Runtime& rt) {
      engine::SceneLoader(rt).load(scene, "FromFile.json");
    });
    h.loadScene("FromFile");
  }
};

TEST_F(SceneFileTest, EveryComponentLoadsWithItsFields) {
  Json scene = sceneWithEveryComponent();
  scene["objects"].push_back(button("PlayHouseButton", "#hub", "ManuManager", "PlayGameHome"));
  scene["objects"].push_back(button("StationButton", "#strip", "MenuElementsMove", "gotoScenes", 5));
  scene["objects"].push_back(button("ReviewButton", "#ads", "ReviewManagers", "Review"));
  scene["objects"].push_back(button("AdButton", "#ads", "AdsManagering", "InsterstitialGoster"));

  load(scene);

  auto& ads = only<services::AdsManagering>();
  // The scene writes this unit with a space on either side, " unit/b ", so the check also shows
  // that the loader or the component trims it.
  EXPECT_EQ(ads.bannerKimligi, "unit/b");
  EXPECT_EQ(ads.bannerPozisyonu, platform::BannerPosition::TopRight);
  // 0.5 has an exact binary form, so an exact float comparison holds here; a value such as 0.2
  // would need more care.
  EXPECT_EQ(only<LoadinScene>().Speed, 0.5f);
  EXPECT_EQ(only<MenuElementsMove>()._cam.tryGet(), h->mainCamera());
  EXPECT_TRUE(only<MenuManagerPlayZone>().blink);
  // 1023 is the low ten bits set. The Camera entry in the JSON gives no mask, so this value does
  // not come from the scene text.
  EXPECT_EQ(h->mainCamera()->cullingMask, 1023);

  // PlayHouseButton is pressed last because it leads to another scene, while all three buttons
  // belong to the one being left.
  h->find("StationButton")->getComponent<engine::Button>()->onClick.invoke();
  h->find("ReviewButton")->getComponent<engine::Button>()->onClick.invoke();
  h->find("PlayHouseButton")->getComponent<engine::Button>()->onClick.invoke();
  // The change of scene is not checked straight after the press; simulated time has to run on
  // first.
  h.step(1.2);

  EXPECT_EQ(svc->analytics.events(), (std::vector<std::string>{"openPlayHouse1"}));
  EXPECT_EQ(h->activeSceneName(), "PlayRoomHome");
  EXPECT_EQ(svc->review.clientsCreated(), 1) << "the review started from its button";
  EXPECT_EQ(services::AdsManagering::instance->object().name(), "Ads") << "the manager survived the load";
}

TEST_F(SceneFileTest, UnknownOperationOrFieldIsRefusedWithItsName) {
  struct Case {
    Json extra;
    const char* mentions;
  };
  // One row each for an operation the component lacks, a field it lacks, and a known field with a
  // value outside its set.
  const Case cases[] = {
      {button("B", "#hub", "ManuManager", "OpenAirHockey"), "OpenAirHockey"},
      {Json{{"name", "X"}, {"components", Json::array({{{"type", "MenuElementsMove"}, {"Timer", 1}}})}}, "Timer"},
      {Json{{"name", "Y"}, {"components", Json::array({{{"type", "AdsManagering"}, {"bannerPozisyonu", "Left"}}})}},
       "Left"},
  };
  for (const Case& c : cases) {
    // Every case starts from a new copy of the good scene, so the appended object is the only
    // thing wrong with it.
    Json scene = sceneWithEveryComponent();
    scene["objects"].push_back(c.extra);
    engine::Runtime& rt = h.runtime();

    try {
      engine::SceneLoader(rt).load(scene, "Bad.json");
      ADD_FAILURE() << "accepted a scene mentioning " << c.mentions;
    } catch (const engine::SceneError& e) {
      // The message must name both the offending word and the source name passed to load. Another
      // exception type would not be caught here and would fail the test.
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Bad.json"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace app
