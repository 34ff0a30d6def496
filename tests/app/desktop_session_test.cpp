// A long session with the desktop's own services (no ad network, no store):
// the advertising manager and the review prompt run their failure paths, and
// nothing is ever put over the child.
#include <gtest/gtest.h>

#include <random>

#include "app/placeholder_scenes.h"
#include "engine/ui/rect_transform.h"
#include "platform/desktop_services.h"
#include "platform/services.h"
#include "services/ads_managering.h"
#include "cli_fixture.h"

namespace {

class DesktopSession : public testing::Test {
 protected:
  void SetUp() override {
    platform::Settings settings = platform::testSettings(h_.dataFolder());
    settings.developmentEnvironment = false;
    platform::installServices(platform::makeDesktopServices(settings));
    ads_ = dynamic_cast<platform::UnfilledAdNetwork*>(platform::services().ads.get());
    review_ = dynamic_cast<platform::UnavailableReview*>(platform::services().review.get());
    ASSERT_NE(ads_, nullptr);
    ASSERT_NE(review_, nullptr);
    h_->addFrameHook([](engine::Runtime& r) { platform::services().poll(r.time().realTime); });
    app::addPlaceholderScenes(h_.runtime());
  }
  void TearDown() override { clitest::installRecordingServices(h_.dataFolder()); }

  void tap(const std::string& path) {
    engine::SceneObject* o = h_->find(path);
    ASSERT_NE(o, nullptr) << path;
    engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
    h_.tapScreen({r.x + r.width / 2, r.y + r.height / 2});
  }
  // Steps `seconds` in frames of 1/30 s, noting any moment an ad is ready to show.
  void play(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 30) {
      h_.step(1.0 / 30);
      if (services::AdsManagering::InterstitialHazirMi() || services::AdsManagering::RewardedReklamHazirMi())
        adReady_ = true;
    }
  }

  harness::Harness h_{clitest::bundledConfig()};
  platform::UnfilledAdNetwork* ads_ = nullptr;
  platform::UnavailableReview* review_ = nullptr;
  bool adReady_ = false;
};

TEST_F(DesktopSession, NineMinutesInThePlayHouseAndTheColoursMenuShowNoAdAndNoReview) {
  h_.loadScene("MenuScene");
  h_.step(0.5);
  tap("Canvas/PlayHouse");
  h_.step(0.5);
  ASSERT_EQ(h_->activeSceneName(), "PlayRoomHome");
  std::mt19937 taps(20);
  std::uniform_real_distribution<float> x(0, 1280), y(0, 720);
  for (int minute = 0; minute < 9; ++minute) {
    for (int i = 0; i < 20; ++i) {
      h_.tapScreen({x(taps), y(taps)});
      play(3);
    }
    if (h_->activeSceneName() != "PlayRoomHome") h_.loadScene("PlayRoomHome");
  }
  const int loadsInThePlayHouse = ads_->loads();
  for (int opening = 0; opening < 5; ++opening) {
    h_.loadScene("PlayZoneScene");
    play(0.5);
    tap("Canvas/MainMenu/OpenColours");
    play(3);
  }

  EXPECT_FALSE(adReady_);
  // Three formats, each retried 30 s after its failure: about 18 loads each in nine minutes.
  EXPECT_GE(loadsInThePlayHouse, 3 * 17);
  EXPECT_EQ(h_.countLogged("Review"), 5);
  EXPECT_EQ(review_->requests(), 5);
  EXPECT_EQ(review_->launches(), 0);
  EXPECT_FALSE(h_.loggedContaining("callback failed"));
}

}  // namespace
