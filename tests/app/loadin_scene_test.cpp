/*
 * Drives a loading screen through a small scene built in code: a panel, a bar and two audio
 * sources, handed to one loader by pointer. The loader shows the panel and holds the audio back,
 * fills the bar frame by frame, and once the bar is past 0.99 closes the panel and turns the audio
 * on. The open helper builds and loads that scene; the tests then step frames and compare the bar
 * before and after.
 */
#include "app/loadin_scene.h"

#include "app_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/slider.h"

namespace app {
namespace {

class LoadingTest : public test::AppTest {
 protected:
  void open(float startValue, float speed) {
    h->scenes().add("Loading", [startValue, speed](engine::Runtime& rt) {
      auto clip = std::make_shared<engine::AudioClip>();
      clip->name = "music";
      clip->length = 30;
      auto& panel = rt.createObject("Panel");
      // Starts hidden, so a panel seen after loading proves that the loader showed it.
      panel.setActive(false);
      auto& slider = rt.createObject("Bar").addComponent<engine::Slider>();
      slider.setValue(startValue);
      auto& music = rt.createObject("Music").addComponent<engine::AudioSource>();
      music.clip = clip;
      music.playOnAwake = true;
      auto& second = rt.createObject("Ambience").addComponent<engine::AudioSource>();
      second.clip = clip;
      second.playOnAwake = false;
      auto& l = rt.createObject("Loader").addComponent<LoadinScene>();
      l.Loadscene = &panel;
      l.slider = &slider;
      l.Speed = speed;
      l._audio = &music;
      l.audio2 = &second;
    });
    h.loadScene("Loading");
  }

  LoadinScene& loader() { return only<LoadinScene>(); }
  bool panelShown() { return h->find("Panel")->activeSelf(); }
};

TEST_F(LoadingTest, PanelClosesOnTheFirstFrameAfterTheBarPassesPointNineNine) {
  open(0, 0.5f);
  bool shownAtStart = panelShown();
  bool musicStoppedAtStart = !loader()._audio->isPlaying();
  bool secondDisabledAtStart = !loader().audio2->enabled();
  int frames = 0;
  float valueWhenClosed = 0;
  float valueBefore = 0;

  // The cap of 600 frames ends the loop if the panel stays open.
  while (panelShown() && frames < 600) {
    valueBefore = loader().slider->value();
    h.frame();
    ++frames;
    valueWhenClosed = loader().slider->value();
  }

  EXPECT_TRUE(shownAtStart);
  EXPECT_TRUE(musicStoppedAtStart);
  EXPECT_TRUE(secondDisabledAtStart);
  EXPECT_GT(valueBefore, 0.99f) << "the close comes the frame after the value passed 0.99";
  EXPECT_EQ(valueWhenClosed, valueBefore) << "the closing frame adds nothing";
  // At 0.5 a second the bar needs 0.99 / 0.5 = 1.98 s, and the closing frame comes on top.
  EXPECT_NEAR(h->time().time, 2.0, 0.05);
  EXPECT_TRUE(loader()._audio->isPlaying());
  EXPECT_TRUE(loader().audio2->enabled());
}

TEST_F(LoadingTest, BarAlreadyFullClosesInTheFirstFrame) {
  // No frame is stepped after this: loading the scene already runs the loader's first update.
  open(0.995f, 0.5f);

  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(loader()._audio->isPlaying());
  EXPECT_TRUE(loader().audio2->enabled());
  EXPECT_FLOAT_EQ(loader().slider->value(), 0.995f);
}

TEST_F(LoadingTest, AtExactlyPointNineNineTheBarStillFills) {
  // The comparison is strict: the update during loading still adds to 0.99, and only the next one
  // closes.
  open(0.99f, 0.5f);

  bool shownAfterStart = panelShown();
  h.frame();

  EXPECT_TRUE(shownAfterStart);
  EXPECT_FALSE(panelShown());
}

}  // namespace
}  // namespace app
