/*
 * Builds a reward button under a canvas and runs `CountDown` through its cycle: count to zero,
 * button ready, press, eight-second break, count again from twenty. A test calls `build` first,
 * which wires the fields before any frame runs, and may then change fields before stepping time.
 * The outcome is read through `ready()` and `onBreak()`, the shown text and the remaining `time`.
 * The text is rounded and held at zero while `time` is not, so the two are checked separately.
 */
#include "minigames/count_down.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "minigames_fixture.h"

namespace minigames {
namespace {

// The middle of the 1280 x 720 canvas, which the 200 x 200 button covers.
constexpr engine::Vec2 kButtonAt{640, 360};

// A reward button with its count, particles, screen and video, and the match
// sounds; a canvas at 1280 x 720 so canvas units are screen pixels.
class CountDownTest : public test::MinigamesTest {
 protected:
  void build(float firstTime) {
    auto& canvas = h->createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::RectTransform>();
    auto& reward = h->createObject("Reward", &canvas);
    auto& rect = reward.addComponent<engine::RectTransform>();
    rect.sizeDelta = {200, 200};
    reward.addComponent<engine::Image>();
    button = &reward.addComponent<engine::Button>();
    // The lambda holds `this` and reads `count` when the click comes, so it may be added before
    // `count` is assigned further down.
    button->onClick.addListener([this] { count->StartCountDown(); });
    text = &h->createObject("Count", &canvas).addComponent<engine::Text>();
    particle = &h->createObject("Sparkles").addComponent<engine::ParticleEffect>();
    screen = &h->createObject("ChildrenScreen");
    video = &h->createObject("Video");
    auto& soundObject = h->createObject("Sounds");
    soundObject.addComponent<engine::AudioSource>().playOnAwake = false;
    auto& sounds = soundObject.addComponent<AudioManager>();
    sounds.winGmae = test::makeClip(h.runtime(), "winGmae", 3);

    count = &reward.addComponent<CountDown>();
    count->time = firstTime;
    count->ChildrenScreen = screen;
    count->Videoplayer = video;
    count->countText = text;
    count->_particle = particle;
    count->audiomanager = &sounds;
  }

  // Presses and releases on the button; the click lands in the second frame.
  void tapButton() { h.tapScreen(kButtonAt); }
  // Demands all three signs together, so a button that is enabled without its particles does not
  // pass as ready.
  bool ready() const { return button->enabled() && particle->isPlaying() && particle->emissionEnabled; }
  bool onBreak() const { return screen->activeSelf() && video->activeSelf(); }

  engine::Button* button = nullptr;
  engine::Text* text = nullptr;
  engine::ParticleEffect* particle = nullptr;
  engine::SceneObject* screen = nullptr;
  engine::SceneObject* video = nullptr;
  CountDown* count = nullptr;
};

TEST(CountDownFormat, NearestWholeNumberWithHalvesAwayFromZeroAndNeverBelowZero) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // 2.5 must give 3, which rules out rounding halves to even, and the small negatives must give a
  // plain "0" with no minus sign.
  const Case cases[] = {
      {20.f, "20"}, {19.99f, "20"}, {19.5f, "20"}, {19.49f, "19"}, {2.5f, "3"},  {1.2f, "1"},
      {0.5f, "1"},  {0.49f, "0"},   {0.f, "0"},    {-0.f, "0"},    {-0.2f, "0"}, {-0.33f, "0"}, {-3.f, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(CountDown::format(c.seconds), c.shown) << "seconds " << c.seconds;
}

TEST_F(CountDownTest, OnStartTheButtonIsOffAndTheBreakHidden) {
  build(5);
  // Puts the screen and the emission in the opposite state first, so the checks show that the
  // start turned them off.
  screen->setActive(true);
  particle->emissionEnabled = true;

  h.frame();

  EXPECT_FALSE(button->enabled());
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_FALSE(video->activeSelf());
  EXPECT_FALSE(particle->emissionEnabled);
  EXPECT_EQ(text->text, "5");
}

TEST_F(CountDownTest, TheFirstCountRunsFromTheScenesValue) {
  build(3);

  h.frame(0.25f);
  EXPECT_EQ(text->text, "3");
  // 3 - 0.25 - 0.25 = 2.5, exact in binary, so this hits the half that rounds up to 3.
  h.frame(0.5f / 2);  // 2.5 left
  EXPECT_EQ(text->text, "3");
  h.frames(4, 0.25f);  // 1.5 left
  EXPECT_EQ(text->text, "2");
  h.frames(5, 0.25f);  // 0.25 left

  EXPECT_EQ(text->text, "0");
  // The text reads 0 from just under half a second left, yet the button waits for the time itself
  // to run out.
  EXPECT_FALSE(ready());
  h.frame(0.25f);
  EXPECT_EQ(text->text, "0");
  EXPECT_TRUE(ready());
}

TEST_F(CountDownTest, ALongFrameLargerThanTheTimeLeftMakesTheButtonReadyInThatFrameShowingZero) {
  build(0.1f);
  h.frame(0.05f);
  ASSERT_FALSE(ready());

  h.frame(0.3f);

  EXPECT_TRUE(ready());
  EXPECT_EQ(text->text, "0");
  // 0.1 - 0.05 - 0.3 is about -0.25: the overshoot stays in `time`, and the text alone is held at
  // zero.
  EXPECT_LT(count->time, 0.f);
}

TEST_F(CountDownTest, OnceReadyTheFrameStepLeavesTimeAndTextAlone) {
  build(0.1f);
  h.frame(0.3f);
  float left = count->time;

  h.frames(30);

  EXPECT_EQ(count->time, left);
  EXPECT_EQ(text->text, "0");
  EXPECT_TRUE(ready());
}

TEST_F(CountDownTest, TheButtonCannotBePressedWhileCounting) {
  build(2);
  h.frame();

  tapButton();

  EXPECT_FALSE(onBreak());
  EXPECT_EQ(playsOf("winGmae"), 0);
  EXPECT_FALSE(button->enabled());
}

TEST_F(CountDownTest, PressingTheReadyButtonShowsTheBreakPlaysTheWinSoundAndDisablesItAtOnce) {
  build(0.5f);
  h.step(1);
  ASSERT_TRUE(ready());

  tapButton();

  EXPECT_TRUE(onBreak());
  EXPECT_FALSE(button->enabled());
  EXPECT_FALSE(particle->isPlaying());
  EXPECT_FALSE(particle->emissionEnabled);
  ASSERT_EQ(playsOf("winGmae"), 1);
  EXPECT_TRUE(h->audio().playsOf("winGmae")[0].oneShot);
}

TEST_F(CountDownTest, TheBreakLastsEightSecondsThenTheCountRestartsAtTwenty) {
  build(0.5f);
  h.step(1);
  count->StartCountDown();
  double began = h->time().time;

  // The small tolerance keeps a rounding error in the summed frame times from asking for one frame
  // too many. The frame limit below ends the test if time stops advancing.
  for (int frames = 0; h->time().time - began < 8 - 1e-6; ++frames) {
    ASSERT_LT(frames, 8 * 60 + 2) << "game time stands still";
    ASSERT_TRUE(onBreak()) << "at " << h->time().time - began << " s";
    ASSERT_EQ(text->text, "0");
    h.frame();
  }

  EXPECT_FALSE(onBreak());
  // Exactly 20, so the frame that ends the break does not yet take its own length off the new
  // count.
  EXPECT_EQ(count->time, 20.f);
  EXPECT_FALSE(button->enabled());
}

TEST_F(CountDownTest, AfterABreakTheCountShowsTwentyForAboutHalfASecondThenNineteen) {
  build(0.5f);
  h.step(1);
  count->StartCountDown();
  h.step(8);
  ASSERT_FALSE(onBreak());
  int framesOfTwenty = 0;

  for (int frames = 0; text->text != "19"; ++frames) {
    ASSERT_LT(frames, 120) << "still no 19 two seconds after the break; shows '" << text->text << "'";
    h.frame();
    if (text->text == "20") ++framesOfTwenty;
  }

  // "20" shows while at least 19.5 is left, which is half a second or 30 frames at 60 a second;
  // the one frame of slack covers rounding at either end.
  EXPECT_NEAR(framesOfTwenty, 30, 1);
  // About 19.49 is left when "19" appears, so 18.5 seconds later about 0.98 remains and shows as
  // "1". The 1.05 seconds after that carry it past zero.
  h.step(18.5);
  EXPECT_EQ(text->text, "1");
  EXPECT_FALSE(button->enabled());
  h.step(1.05);
  EXPECT_TRUE(ready());
}

TEST_F(CountDownTest, StartCountDownTwiceInOneBreakRunsOneBreak) {
  build(0.5f);
  h.step(1);

  count->StartCountDown();
  h.step(3);
  count->StartCountDown();
  // 3 + 5.05 puts this 8.05 seconds after the first call. A break restarted by the second call
  // would last until second 11, and `time` would not yet be near 19.95.
  h.step(5.05);

  EXPECT_EQ(playsOf("winGmae"), 1);
  EXPECT_FALSE(onBreak());
  EXPECT_LT(count->time, 20.f);
  EXPECT_GT(count->time, 19.9f);
}

TEST_F(CountDownTest, AFirstTimeOfZeroMakesTheButtonReadyAtOnce) {
  build(0);

  h.frame();

  EXPECT_TRUE(ready());
  EXPECT_EQ(text->text, "0");
}

TEST_F(CountDownTest, ANegativeFirstTimeMakesTheButtonReadyAtOnceShowingZero) {
  build(-3);

  h.frame();

  EXPECT_TRUE(ready());
  EXPECT_EQ(text->text, "0");
}

TEST_F(CountDownTest, WithoutItsSoundCatalogueTheBreakStillRuns) {
  build(0.5f);
  // Cleared after `build` but before the first frame, so the component never runs with the
  // catalogue set.
  count->audiomanager = nullptr;
  h.step(1);

  count->StartCountDown();
  h.step(8.05);

  EXPECT_EQ(h.countLogged("CountDown on 'Canvas/Reward': no AudioManager in 'audiomanager'; the win sound is skipped"),
            1);
  // The break ends at 8 seconds, and the 0.05 left over has already come off the 20.
  EXPECT_NEAR(count->time, 19.95f, 0.02f);
  EXPECT_FALSE(onBreak());
}

}  // namespace
}  // namespace minigames
