/*
 * Drives the overlays drawn above the game (full-screen ads, banners, the review dialog and the
 * busy spinner) through a software renderer and recording services. A test changes a service's
 * state, draws a frame so that the overlays pick it up, then looks at pixels, at modal() or at
 * what pointer() returns, where true means the touch was kept from the game. Ads and reviews move
 * on only when polled with a time, so the tests poll after a load, a launch or a tap before they
 * look at the result. The last test leaves the fixture aside and runs a whole session to follow
 * the spinner across a scene change.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/services.h"
#include "shell/overlays.h"
#include "shell/program.h"
#include "shell/sdl_renderer.h"
#include "shell_fixture.h"

namespace {

using shell::PointerPhase;

// A software renderer on a 1280x720 picture and a recording set of services.
class OverlayFixture : public testing::Test {
 protected:
  // The services need the harness's data folder, so they are installed here, once h_ exists; the
  // optional holds their place until then.
  void SetUp() override {
    ts_.emplace(platform::installTestServices(platform::testSettings(h_.dataFolder())));
  }

  // Loading finishes in the poll, so show has to come after it. A banner is not shown by a call:
  // it is already among the visible ads once it has loaded.
  platform::AdId showAd(platform::AdFormat format, double now = 0) {
    auto& ads = ts_->ads;
    platform::AdId id = ads.create(format, std::string(platform::testUnitId(format)), {}, platform::BannerPosition::Bottom);
    ads.load(id, {});
    ads.poll(now);
    if (format != platform::AdFormat::Banner) ads.show(id);
    return id;
  }
  // y counts up from the bottom edge, the same direction as the pointer positions, so (640, 30) is
  // near the bottom in both.
  engine::Color32 pixel(int x, int yFromBottom) { return screen_.pixel(x, yFromBottom); }
  void draw(double now) {
    (void)now;  // the network keeps the time
    overlays().update(1280, 720);
    screen_.draw(h_.runtime());
  }
  // Both halves are sent at one point and one time, since a press without its release is not a
  // complete tap.
  void tap(engine::Vec2 at, double now) {
    overlays().pointer(PointerPhase::Down, at, now);
    overlays().pointer(PointerPhase::Up, at, now);
  }
  shell::Overlays& overlays() { return screen_.overlays(); }

  // The close button's centre: top right, 24 px in, 96 px wide.
  static constexpr engine::Vec2 kClose{1280 - 24 - 48, 720 - 24 - 48};

  // Declared before the services and the screen, so it is built first and destroyed last; the
  // services use its data folder.
  harness::Harness h_{shelltest::bundledConfig()};
  std::optional<platform::TestServices> ts_;
  shelltest::SoftwareScreen screen_;
};

TEST_F(OverlayFixture, AShownInterstitialCoversTheScreenAndTakesEveryTouch) {
  showAd(platform::AdFormat::Interstitial);

  draw(0);

  EXPECT_TRUE(overlays().modal());
  // The house panel's sky fills the corners; the game's black is gone.
  EXPECT_NE(shelltest::describe(pixel(5, 5)), shelltest::describe({0, 0, 0, 255}));
  EXPECT_NE(shelltest::describe(pixel(640, 360)), shelltest::describe({0, 0, 0, 255}));
  // This point is far from the close button, so the touch is taken because the ad is modal and not
  // because it hit a control.
  EXPECT_TRUE(overlays().pointer(PointerPhase::Down, {100, 100}, 0.1));
  EXPECT_TRUE(overlays().pointer(PointerPhase::Up, {100, 100}, 0.1));
}

TEST_F(OverlayFixture, TheCloseButtonWorksWellWithinFiveSeconds) {
  struct Case {
    platform::AdFormat format;
    double tapAt;
    bool closes;
  };
  const Case cases[] = {
      {platform::AdFormat::Interstitial, 0.5, false},
      {platform::AdFormat::Interstitial, shell::Overlays::kCloseAfter, true},
      {platform::AdFormat::Interstitial, 4.9, true},
      {platform::AdFormat::Rewarded, 0.2, false},
      {platform::AdFormat::Rewarded, 2.0, true},
  };
  // Checked when compiling: a delay raised above five seconds stops the build instead of failing a
  // case at run time.
  static_assert(shell::Overlays::kCloseAfter <= 5.0);
  double start = 0;  // the network's clock only moves forward
  for (const auto& c : cases) {
    platform::AdId id = showAd(c.format, start);
    draw(start);

    draw(start + c.tapAt);
    // kClose works out to (1208, 648). The tap comes after a frame drawn at the same moment, so
    // the overlay's state is up to date when it lands.
    tap(kClose, start + c.tapAt);
    // The poll gives the network its chance to act on the close before the list of visible ads is
    // read.
    ts_->ads.poll(start + c.tapAt);

    bool stillShown = false;
    for (auto& v : ts_->ads.visible()) stillShown |= v.id == id;
    EXPECT_EQ(!stillShown, c.closes) << "format " << static_cast<int>(c.format) << ", tap at " << c.tapAt << " s";
    // An ad that rightly ignored the early tap is closed through the network, or it would still
    // cover the screen in the next case.
    if (stillShown) ts_->ads.userClosed(id);
    // The latest tap comes at most 5 s after its start, so a step of 10 keeps each case's times
    // later than those of the case before.
    start += 10;
  }
}

TEST_F(OverlayFixture, ARewardedPanelEarnsItsRewardOnceAfterItsTime) {
  int rewards = 0;
  auto& ads = ts_->ads;
  platform::AdListener listener;
  listener.onEarnedReward = [&](const platform::Reward&) { ++rewards; };
  platform::AdId id = ads.create(platform::AdFormat::Rewarded, std::string(platform::testUnitId(platform::AdFormat::Rewarded)),
                                 listener, platform::BannerPosition::Bottom);
  ads.load(id, {});
  ads.poll(0);
  ads.show(id);

  // Steps of 0.25 are exact in binary, so t does not drift over the 32 frames from 0 to 7.75. The
  // loop runs on past the reward time to show that later frames do not earn it again.
  for (double t = 0; t < 8; t += 0.25) {
    draw(t);
    ads.poll(t);
    if (t < shell::Overlays::kRewardAfter) {
      EXPECT_EQ(rewards, 0) << "at " << t << " s";
    }
  }

  EXPECT_EQ(rewards, 1);
}

TEST_F(OverlayFixture, ABannerIsAStripAtItsPositionAndLeavesTheRestToTheGame) {
  platform::AdId id = showAd(platform::AdFormat::Banner);
  ASSERT_EQ(ts_->ads.visible().size(), 1u);
  ASSERT_EQ(ts_->ads.visible()[0].id, id);

  draw(0);

  EXPECT_FALSE(overlays().modal());
  EXPECT_NE(shelltest::describe(pixel(640, 30)), shelltest::describe({0, 0, 0, 255})) << "the strip at the bottom";
  EXPECT_EQ(shelltest::describe(pixel(640, 300)), shelltest::describe({0, 0, 0, 255})) << "the game above it";
  EXPECT_TRUE(overlays().pointer(PointerPhase::Down, {640, 30}, 0));
  // Ends the press on the banner, so that the next Down, above the strip, is judged as a new
  // touch.
  overlays().pointer(PointerPhase::Up, {640, 30}, 0);
  EXPECT_FALSE(overlays().pointer(PointerPhase::Down, {640, 300}, 0));
}

TEST_F(OverlayFixture, TheReviewDialogClosesFromEitherButton) {
  auto& review = ts_->review;
  // With no time limit the dialog cannot close by itself, so a closed dialog below can only be the
  // work of the button.
  review.settings().dialogDuration = std::numeric_limits<double>::infinity();
  // The dialog is 600 x 340 in the middle; its buttons sit 36 px above its bottom edge.
  for (engine::Vec2 button : {engine::Vec2{505, 271}, engine::Vec2{775, 271}}) {
    auto client = review.createClient();
    auto request = client->requestReviewFlow();
    review.poll(0);
    // The ticket is dereferenced on the next line, so a missing one has to end the test here.
    ASSERT_TRUE(request.isDone() && request.result().ticket);
    client->launchReviewFlow(*request.result().ticket);
    review.poll(0);
    ASSERT_TRUE(review.dialogOpen());

    draw(0);
    EXPECT_TRUE(overlays().modal());
    // Centred on (640, 360), the dialog spans x 340 to 940 and y 190 to 530, which puts the
    // buttons' lower edge at 226. The two taps are at y 271, 135 px to either side of the middle.
    tap(button, 0);
    review.poll(0);

    EXPECT_FALSE(review.dialogOpen()) << "button at " << button.x << ", " << button.y;
  }
}

TEST_F(OverlayFixture, TheBusySpinnerDimsTheGameWhileTheDisplayIsBusy) {
  draw(0);
  // The idle colour is taken 80 px above the centre, where a dot of the large spinner will be, so
  // the same pixel can be compared before and after.
  engine::Color32 idle = pixel(640, 360 + 80);

  ts_->all.display.setBusyIndicatorStyle(platform::BusyStyle::Large);
  ts_->all.display.startBusyIndicator();
  draw(0);

  EXPECT_NE(shelltest::describe(pixel(640, 360 + 80)), shelltest::describe(idle)) << "a dot of the large spinner";
  // The spinner only dims the picture: unlike an ad or the dialog, it does not make the overlays
  // modal.
  EXPECT_FALSE(overlays().modal());
}

TEST(Session, TheBusySpinnerStopsOnceTheRequestedSceneHasLoaded) {
  shelltest::prepareRegistry();
  shell::ProgramOptions options;
  options.settings = platform::testSettings(harness::makeTempFolder("playnest-session"));
  options.seed = 1;
  shell::Session session(options, shell::Session::ServiceKind::Recording);
  ASSERT_TRUE(session.start("MenuScene"));
  platform::Display& display = platform::services().display;

  display.startBusyIndicator();
  session.runtime().loadScene("PlayRoomHome");
  // loadScene only requests the change. The spinner must keep turning until the next frame has
  // loaded the scene, so it is checked on both sides of that frame.
  EXPECT_TRUE(display.busy());
  session.runtime().frame(1.f / 60);

  EXPECT_FALSE(display.busy());
  EXPECT_EQ(session.runtime().activeSceneName(), "PlayRoomHome");
  std::filesystem::remove_all(options.settings.dataFolder);
}

}  // namespace
