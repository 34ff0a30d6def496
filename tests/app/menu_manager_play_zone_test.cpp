/*
 * Follows a press that leaves the play zone: it raises a stored press count, sends two analytics
 * events, writes a log line and starts a blink that loads the wanted scene after one second. The
 * blink is a coloured image whose alpha grows each frame by the whole time elapsed so far, not by
 * the frame's own share. The tests rebuild that sum, press twice to see blinks compete, and check
 * the number format used in the timer event. One more test opens the play zone from an animation
 * event, with no blink.
 */
#include "app/menu_manager_play_zone.h"

#include "app/scene_animatorevent.h"
#include "app_fixture.h"
#include "engine/ui/image.h"
#include "engine/storage/preferences.h"

namespace app {
namespace {

class PlayZoneExitTest : public test::AppTest {
 protected:
  PlayZoneExitTest() {
    h->scenes().add("PlayZoneScene", [](engine::Runtime& rt) {
      auto& blink = rt.createObject("Blink").addComponent<engine::Image>();
      blink.color = {0.2f, 0.3f, 0.4f, 0};
      rt.createObject("Menu").addComponent<MenuManagerPlayZone>().blink = &blink;
      rt.createObject("Animation").addComponent<SceneAnimatorevent>();
    });
  }

  MenuManagerPlayZone& menu() { return only<MenuManagerPlayZone>(); }
  engine::Color blinkColor() { return menu().blink->color; }
};

TEST_F(PlayZoneExitTest, BlinkAlphaGrowsByElapsedTimeAndLoadsAfterOneSecond) {
  h.loadScene("PlayZoneScene");
  const float dt = 1.f / 60.f;

  menu().OpenDesiredSecene("MenuScene");
  // The first sample is taken before any frame is stepped, because the press itself already makes
  // the blink's first step.
  std::vector<float> alphas{blinkColor().a};
  engine::Color firstColor = blinkColor();
  int framesUntilLoad = 0;
  while (h->activeSceneName() == "PlayZoneScene" && framesUntilLoad < 120) {
    h.frame(dt);
    ++framesUntilLoad;
    if (h->activeSceneName() == "PlayZoneScene") alphas.push_back(blinkColor().a);
  }

  std::vector<float> expected;
  float elapsed = 0, alpha = 0;
  // Adds up in the same float steps as the blink, since rounding decides on which frame the sum of
  // 1/60ths reaches 1. After n steps alpha is n(n+1)/2 * dt: 55/60 = 0.92 after ten, 66/60 = 1.1
  // after eleven. It is not capped at 1 and ends above 30.
  for (;;) {
    elapsed += dt;
    alpha += elapsed;
    expected.push_back(alpha);
    if (elapsed >= 1) break;
  }
  // There may be more samples than steps, as the old scene can still be showing while the load is
  // pending.
  ASSERT_GE(alphas.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FLOAT_EQ(alphas[i], expected[i]) << "frame " << i;
  }
  EXPECT_LT(alphas[9], 1.f);
  EXPECT_GT(alphas[10], 1.f) << "at 60 fps the alpha passes 1 after 11 frames";
  EXPECT_EQ(framesUntilLoad, static_cast<int>(expected.size()) + 1)
      << "the load is requested on the frame the second is complete and applied on the next";
  EXPECT_EQ(firstColor.r, 0.2f) << "red, green and blue stay";
  EXPECT_EQ(firstColor.b, 0.4f);
}

TEST_F(PlayZoneExitTest, PressCountsReportsAndLogs) {
  h->prefs().setInt("clickedForWholeGame", 6);
  h.loadScene("PlayZoneScene");
  h.step(2.5);
  // Read before the press; no frame runs in between, so the event must carry the same time.
  std::string seconds = generalNumber(menu().secondsInScene());

  menu().callOperation("OpenDesiredSecene", std::string("MenuScene"));

  EXPECT_EQ(h->prefs().getInt("clickedForWholeGame"), 7);
  EXPECT_EQ(svc->analytics.events(),
            (std::vector<std::string>{"clickedForWholeGame7", "FirsttimerBeforeClicked" + seconds}));
  EXPECT_NEAR(menu().secondsInScene(), 2.5f, 0.03f);
  EXPECT_TRUE(h.logged("Clicked"));
}

TEST_F(PlayZoneExitTest, TimerCountsFromTheSceneStartNotFromThePreviousPress) {
  h.loadScene("PlayZoneScene");
  h.step(1);
  // The blink needs a second and the test ends half a second after this press, so "Nowhere" is
  // never loaded.
  menu().OpenDesiredSecene("Nowhere");
  float first = menu().secondsInScene();
  h.step(0.5);

  menu().OpenDesiredSecene("Nowhere");

  EXPECT_NEAR(menu().secondsInScene() - first, 0.5f, 0.03f);
  // Each press sends two events, the count and then the timer, so index 3 is the second press's
  // timer.
  EXPECT_EQ(svc->analytics.events()[3], "FirsttimerBeforeClicked" + generalNumber(menu().secondsInScene()));
}

TEST_F(PlayZoneExitTest, TwoPressesRunTwoBlinksAndTheFirstToFinishLoads) {
  h.loadScene("PlayZoneScene");
  std::size_t loadsBefore = h.sceneLoads().size();
  menu().OpenDesiredSecene("Gallery");
  h.step(0.2);

  menu().OpenDesiredSecene("MathQuiz");
  // The first blink ends 1 s after its press, the second would end at 1.2 s; this runs to 1.7 s,
  // past both.
  h.step(1.5);

  EXPECT_EQ(h->prefs().getInt("clickedForWholeGame"), 2);
  EXPECT_EQ(svc->analytics.events().size(), 4u);
  ASSERT_EQ(h.sceneLoads().size(), loadsBefore + 1);
  EXPECT_EQ(h.sceneLoads().back(), "Gallery");
  EXPECT_EQ(h->activeSceneName(), "Gallery") << "the second blink ended with the scene";
}

TEST_F(PlayZoneExitTest, GeneralNumberFormatAsTable) {
  struct Case {
    float value;
    const char* text;
  };
  // At most seven significant digits are kept, so 12345678 is rounded and turns to an exponent,
  // while 1234567 stays plain. On the small side 0.0001 is still plain and 0.00001 is not.
  const Case cases[] = {
      {0, "0"},        {2.5f, "2.5"},         {0.02f, "0.02"},         {123.456f, "123.456"},
      {1234567, "1234567"}, {12345678, "1.234568E+07"}, {0.0001f, "0.0001"}, {0.00001f, "1E-05"},
      {59.99999f, "59.99999"}, {100.0001f, "100.0001"},
  };
  for (const Case& c : cases) EXPECT_EQ(generalNumber(c.value), c.text) << "value " << c.value;
}

TEST_F(PlayZoneExitTest, AnimationEventOpensThePlayZoneAtOnce) {
  h->scenes().add("Intro", [](engine::Runtime& rt) { rt.createObject("Intro").addComponent<SceneAnimatorevent>(); });
  h.loadScene("Intro");

  only<SceneAnimatorevent>().callOperation("SceneTransition", {});
  h.frame();

  EXPECT_EQ(h->activeSceneName(), "PlayZoneScene");
}

}  // namespace
}  // namespace app
