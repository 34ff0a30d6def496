/*
 * Moves a camera along a strip of thirteen stations and checks that camera, canvas and buttons
 * change together. gotoScenes() puts the camera at a station, hides the canvas and swaps the two
 * buttons; mainpage() undoes all of that. mainmenu() brings back the camera and canvas but not the
 * buttons, then fades for about a second before loading the named scene. Apart from these calls,
 * an interstitial is requested after every 55 seconds of fixed-step time.
 */
#include "app/menu_elements_move.h"

#include "app_fixture.h"
#include "services/ads_managering.h"

namespace app {
namespace {

class StripTest : public test::AppTest {
 protected:
  StripTest() {
    h->scenes().add("Strip", [](engine::Runtime& rt) {
      auto& ads = rt.createObject("Ads").addComponent<services::AdsManagering>();
      ads.testModu = true;
      auto& cam = addMainCamera(rt);
      cam.transform().setPosition({0.64f, -0.3f, -10});
      auto& canvas = rt.createObject("Canvas");
      // The blink image lies under the canvas, so the canvas has to be active again before a fade
      // can be seen.
      auto& blink = rt.createObject("Blink", &canvas).addComponent<engine::Image>();
      blink.color = {0, 0, 0, 0};
      auto& menuButton = rt.createObject("MainMenuButton", &canvas);
      auto& pageButton = rt.createObject("MainPageButton");
      pageButton.setActive(false);
      auto& m = rt.createObject("Strip").addComponent<MenuElementsMove>();
      m.CanvasToSetactiveFalse = &canvas;
      m.blink = &blink;
      m._cam = &cam;
      m.MainMenuButton = &menuButton;
      m.MainPageButton = &pageButton;
    });
    h.loadScene("Strip");
  }

  MenuElementsMove& strip() { return only<MenuElementsMove>(); }
  engine::Vec3 camera() { return strip()._cam->transform().position(); }
  // Reads the object's own flag, not its parent's: MainMenuButton lies under the canvas, and this
  // shows that it was switched off itself.
  bool active(const char* name) { return h->find(name)->activeSelf(); }
  int interstitialRequests() {
    int n = 0;
    // rfind with position 0 matches only at the start, so this adds one for each recorded ad call
    // that begins with "show".
    for (const auto& c : svc->ads.calls()) n += c.rfind("show", 0) == 0;
    return n;
  }
};

TEST_F(StripTest, StationsAsTable) {
  const float x[] = {21.2f, 41.2f, 61.7f, 81.8f, 102.2f, 122.1f, 142.55f,
                     162.7f, 182.95f, 203.5f, 223.7f, 244.2f, 264.4f};
  for (int value = 1; value <= 13; ++value) {
    // Back to the start first, so each station has to hide the canvas and swap the buttons itself.
    strip().callOperation("mainpage", {});

    strip().callOperation("gotoScenes", value);

    EXPECT_EQ(camera(), (engine::Vec3{x[value - 1], -0.3f, -10})) << "station " << value;
    EXPECT_FALSE(active("Canvas")) << "station " << value;
    EXPECT_FALSE(active("MainMenuButton")) << "station " << value;
    EXPECT_TRUE(active("MainPageButton")) << "station " << value;
  }
}

TEST_F(StripTest, ValuesOutsideOneToThirteenChangeNothing) {
  strip().gotoScenes(4);
  // The neighbours of both ends of the range, and a negative value.
  for (int value : {0, 14, -1}) {
    strip().gotoScenes(value);

    EXPECT_EQ(camera(), (engine::Vec3{81.8f, -0.3f, -10})) << "value " << value;
    EXPECT_TRUE(active("MainPageButton")) << "value " << value;
  }
  // The same holds from the start page: an ignored value must not hide the canvas either.
  strip().mainpage();
  strip().gotoScenes(0);
  EXPECT_EQ(camera(), (engine::Vec3{0.64f, -0.3f, -10}));
  EXPECT_TRUE(active("Canvas"));
  EXPECT_TRUE(active("MainMenuButton"));
  EXPECT_FALSE(active("MainPageButton"));
}

TEST_F(StripTest, MainPageGoesBackToTheStart) {
  strip().gotoScenes(9);

  strip().mainpage();

  EXPECT_EQ(camera(), (engine::Vec3{0.64f, -0.3f, -10}));
  EXPECT_TRUE(active("Canvas"));
  EXPECT_TRUE(active("MainMenuButton"));
  EXPECT_FALSE(active("MainPageButton"));
}

TEST_F(StripTest, MainMenuShowsTheCanvasBeforeTheFadeAndLeavesButtonsAlone) {
  strip().gotoScenes(7);

  strip().callOperation("mainmenu", std::string("MenuScene"));
  bool canvasAtOnce = active("Canvas");
  float alphaAtOnce = strip().blink->color.a;
  // The steps add up to 0.5 s and 1.1 s, on either side of the one-second fade.
  h.step(0.5);
  std::string midway = h->activeSceneName();
  h.step(0.6);

  EXPECT_TRUE(canvasAtOnce);
  EXPECT_GT(alphaAtOnce, 0.f);
  EXPECT_LT(alphaAtOnce, 0.02f) << "the fade has only begun";
  EXPECT_EQ(midway, "Strip");
  EXPECT_EQ(h->activeSceneName(), "MenuScene");
}

TEST_F(StripTest, MainMenuKeepsTheStationButtons) {
  strip().gotoScenes(7);

  strip().mainmenu("MenuScene");

  EXPECT_EQ(camera(), (engine::Vec3{0.64f, -0.3f, -10}));
  EXPECT_FALSE(active("MainMenuButton"));
  EXPECT_TRUE(active("MainPageButton"));
}

TEST_F(StripTest, InterstitialEveryFiftyFiveSecondsOfFixedStepTime) {
  strip().gotoScenes(3);

  // Running time is 54.9 s, then 55.1 s with the first request. The 100 s in the background add
  // nothing, so the next steps reach 109.8 s and 110.1 s, on either side of the second request at
  // 110 s.
  h.step(54.9);
  int before = interstitialRequests();
  h.step(0.2);
  int atFiftyFive = interstitialRequests();
  h.pause();
  h.step(100);
  int whileAway = interstitialRequests();
  h.resume();
  h.step(54.7);
  int beforeSecond = interstitialRequests();
  h.step(0.3);

  EXPECT_EQ(before, 0);
  EXPECT_EQ(atFiftyFive, 1);
  EXPECT_EQ(whileAway, 1) << "fixed steps stand still in the background";
  EXPECT_EQ(beforeSecond, 1);
  EXPECT_EQ(interstitialRequests(), 2);
}

}  // namespace
}  // namespace app
