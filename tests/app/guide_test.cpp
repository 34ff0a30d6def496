// The guide's own rules, on scenes built in code: the welcome's clips are said
// one after another, a wrong index says nothing, and a panned strip speaks a
// station's instruction once per arrival, never while still moving.
#include "app/guide.h"
#include "app/station_voice.h"
#include "app_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"

namespace app {
namespace {

class GuideTest : public test::AppTest {
 protected:
  // A guide with clips "say0" to "say3" of 1 s each, saying `atStart` on
  // opening, and a camera the strip's StationVoice watches (stations at x 0, 20, 40).
  void open(std::vector<int> atStart) {
    h->scenes().add("Guided", [atStart](engine::Runtime& rt) {
      auto& cam = addMainCamera(rt);
      cam.transform().setPosition({0, 0, -10});
      auto& voice = rt.createObject("Guide");
      voice.addComponent<engine::AudioSource>().playOnAwake = false;
      auto& guide = voice.addComponent<Guide>();
      for (int k = 0; k < 4; ++k) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = "say" + std::to_string(k);
        clip->length = 1;
        guide.clips.push_back(clip);
      }
      guide.atStart = atStart;
      auto& stations = rt.createObject("Stations").addComponent<StationVoice>();
      stations.guide = &guide;
      stations.watched = &cam.object();
      stations.stationX = {0, 20, 40};
      stations.clips = {1, 2, 3};
    });
    h.loadScene("Guided");
  }
  std::vector<std::string> said() {
    std::vector<std::string> out;
    for (const auto& p : h->audio().plays()) out.push_back(p.clip);
    return out;
  }
  void cameraAt(float x) { h->mainCamera()->transform().setPosition({x, 0, -10}); }
};

TEST_F(GuideTest, TheWelcomesClipsAreSaidOneAfterAnother) {
  open({0, 1});
  const std::vector<std::string> first = said();

  h.step(1.5);

  EXPECT_EQ(first, std::vector<std::string>{"say0"});
  EXPECT_EQ(said(), (std::vector<std::string>{"say0", "say1"}));
}

TEST_F(GuideTest, AnIndexOutsideTheListSaysNothingAndIsLogged) {
  open({});

  only<Guide>().Say(4);
  only<Guide>().Say(-1);
  h.frame();

  EXPECT_EQ(said(), std::vector<std::string>{});
  EXPECT_TRUE(h.loggedContaining("no instruction 4"));
  EXPECT_TRUE(h.loggedContaining("no instruction -1"));
}

TEST_F(GuideTest, AStripSpeaksEachStationOnceItComesToRestThere) {
  open({});
  h.step(1);
  const std::vector<std::string> atTheFirst = said();

  // Passing over the second station on the way to the third says nothing there.
  for (float x = 2; x <= 40; x += 2) {
    cameraAt(x);
    h.frame();
  }
  h.step(0.2);
  const std::vector<std::string> stillMoving = said();
  h.step(0.5);
  const std::vector<std::string> atRest = said();
  h.step(3);
  const std::vector<std::string> later = said();
  cameraAt(30);
  h.step(1);
  cameraAt(40);
  h.step(1);

  EXPECT_EQ(atTheFirst, std::vector<std::string>{}) << "the station the strip opens on is left to the welcome";
  EXPECT_EQ(stillMoving, std::vector<std::string>{});
  EXPECT_EQ(atRest, std::vector<std::string>{"say3"});
  EXPECT_EQ(later, std::vector<std::string>{"say3"}) << "once per arrival";
  EXPECT_EQ(said(), (std::vector<std::string>{"say3", "say3"})) << "a new arrival speaks again";
}

}  // namespace
}  // namespace app
