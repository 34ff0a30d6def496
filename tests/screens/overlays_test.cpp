/*
 * Checks what lies over the game picture by feeding it touches and then reading drawn pixels,
 * modality and the state of the simulated services. The first group of tests covers ads, the link
 * notice, the review dialog and the busy spinner; the second opens the grown-ups' panel and its
 * progress page. A change in a service settles in its poll and reaches the screen through the
 * overlays' update, so the tests run these before they look. The bool from pointer() tells whether
 * the overlay took the touch; false leaves it to the game. Points count y from the bottom, and
 * time is handed in as numbers or stepped in the harness.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <regex>

#include "platform/guarded_review.h"
#include "engine/storage/preferences.h"
#include "levels/answers.h"
#include "levels/ladders.h"
#include "platform/play_time.h"
#include "platform/children.h"
#include "progress/progress_page.h"
#include "progress/progress_picture.h"
#include "screens/grown_up_panel.h"

#include "platform/services.h"
#include "screens/overlays.h"
#include "launch/session.h"
#include "engine/storage/picture_files.h"
#include "sdl/sdl_renderer.h"
#include "sdl_fixture.h"

namespace {

using screens::PointerPhase;

// A software renderer on a 1280x720 picture and a recording set of services.
class OverlayFixture : public testing::Test {
 protected:
  // The services are built here and not in the member's initializer, hence the optional. Each test
  // gets its own set, kept in the harness's data folder.
  void SetUp() override {
    ts_.emplace(platform::installTestServices(platform::testSettings(h_.dataFolder())));
  }

  // Takes an ad through the network's order: create, load, a poll that lets the load finish, then
  // show. A banner skips the show, as it is visible once loaded. The listener is empty, so a test
  // that counts rewards has to create its own ad. `now` must not be earlier than a time already
  // polled.
  platform::AdId showAd(platform::AdFormat format, double now = 0) {
    auto& ads = ts_->ads;
    platform::AdId id = ads.create(format, std::string(platform::testUnitId(format)), {}, platform::BannerPosition::Bottom);
    ads.load(id, {});
    ads.poll(now);
    if (format != platform::AdFormat::Banner) ads.show(id);
    return id;
  }
  engine::Color32 pixel(int x, int yFromBottom) { return screen_.pixel(x, yFromBottom); }
  void draw(double now) {
    (void)now;  // the network keeps the time
    // The update comes first because it brings the overlays in line with the services and the
    // window size; drawing without it would show the state of the previous call.
    overlays().update(1280, 720);
    screen_.draw(h_.runtime());
  }
  // Press and release share one point and one time, so this is a tap without drag or hold. What
  // pointer() returns is dropped; tests that care who took the touch call it themselves.
  void tap(engine::Vec2 at, double now) {
    overlays().pointer(PointerPhase::Down, at, now);
    overlays().pointer(PointerPhase::Up, at, now);
  }
  screens::Overlays& overlays() { return screen_.overlays(); }

  // The close button's centre: top right, 24 px in, 96 px wide.
  static constexpr engine::Vec2 kClose{1280 - 24 - 48, 720 - 24 - 48};

  // Members are destroyed from the last to the first, so the harness, whose data folder the
  // services use and whose runtime the screen draws, goes last.
  harness::Harness h_{sdltest::bundledConfig()};
  std::optional<platform::TestServices> ts_;
  sdltest::SoftwareScreen screen_;
};

TEST_F(OverlayFixture, AShownInterstitialCoversTheScreenAndTakesEveryTouch) {
  // Shown at time 0. The touches below come at 0.1 s, far from the close button, and must be
  // swallowed all the same, or a child would play on under the ad.
  showAd(platform::AdFormat::Interstitial);

  draw(0);

  EXPECT_TRUE(overlays().modal());
  // The house panel's sky fills the corners; the game's black is gone.
  EXPECT_NE(sdltest::describe(pixel(5, 5)), sdltest::describe({0, 0, 0, 255}));
  EXPECT_NE(sdltest::describe(pixel(640, 360)), sdltest::describe({0, 0, 0, 255}));
  EXPECT_TRUE(overlays().pointer(PointerPhase::Down, {100, 100}, 0.1));
  EXPECT_TRUE(overlays().pointer(PointerPhase::Up, {100, 100}, 0.1));
}

// A link that could not open tells the grown-up on a dark card near the top,
// for the time it was given, then goes.
TEST_F(OverlayFixture, ALinkThatCouldNotOpenIsToldOnScreenForAWhile) {
  draw(0);
  // The same point, 102 px below the top edge, is read before, during and after the notice. The
  // game's own colour there is not known in advance, so the first reading is the reference for the
  // other two.
  const engine::Color32 before = pixel(300, 720 - 102);
  // The argument is the moment the notice ends, not its length, so the six seconds are added to
  // the present time.
  overlays().showLinkNotice(h_->time().realTime + 6);
  draw(0);
  const engine::Color32 shown = pixel(300, 720 - 102);
  // The card is the ink colour, mostly opaque, over whatever the game shows.
  EXPECT_GT(sdltest::colourDistance(shown, before), 30) << sdltest::describe(shown);
  // The distance allowed is 12 and not 0 because a little of the game's colour comes through the
  // card.
  EXPECT_LE(sdltest::colourDistance(shown, {36, 39, 56, 255}), 12) << sdltest::describe(shown);
  // A step of 6.1 s lands just past the end set above, so the notice must be gone at the next
  // draw.
  h_.step(6.1);
  draw(0);
  EXPECT_LE(sdltest::colourDistance(pixel(300, 720 - 102), before), 8) << "gone after its time";
}

// Each row shows an ad, taps the close button after `tapAt` seconds and asks the network whether
// the ad is still visible. The rows at 0.5 s and 0.2 s are too early and must leave the ad up; the
// row at exactly kCloseAfter shows that the limit itself already counts.
TEST_F(OverlayFixture, TheCloseButtonWorksWellWithinFiveSeconds) {
  struct Case {
    platform::AdFormat format;
    double tapAt;
    bool closes;
  };
  const Case cases[] = {
      {platform::AdFormat::Interstitial, 0.5, false},
      {platform::AdFormat::Interstitial, screens::Overlays::kCloseAfter, true},
      {platform::AdFormat::Interstitial, 4.9, true},
      {platform::AdFormat::Rewarded, 0.2, false},
      {platform::AdFormat::Rewarded, 2.0, true},
  };
  // Ties the constant to the five seconds in the test's name at compile time, so raising it beyond
  // that stops the build.
  static_assert(screens::Overlays::kCloseAfter <= 5.0);
  double start = 0;  // the network's clock only moves forward
  for (const auto& c : cases) {
    platform::AdId id = showAd(c.format, start);
    draw(start);

    // Drawn again at the time of the tap, so the touch meets a panel that has just been updated.
    draw(start + c.tapAt);
    tap(kClose, start + c.tapAt);
    // The poll lets the network act on the tap before its visible ads are read.
    ts_->ads.poll(start + c.tapAt);

    bool stillShown = false;
    // Looks for this row's ad by its id, so no other visible ad could be mistaken for it.
    for (auto& v : ts_->ads.visible()) stillShown |= v.id == id;
    EXPECT_EQ(!stillShown, c.closes) << "format " << static_cast<int>(c.format) << ", tap at " << c.tapAt << " s";
    // An ad that was tapped too early is still up; it is closed here, or it would cover the next
    // row's ad.
    if (stillShown) ts_->ads.userClosed(id);
    // Ten seconds is more than the longest `tapAt`, so times keep rising from row to row: the
    // second row starts at 10 and the last at 40, with its tap at 42.
    start += 10;
  }
}

TEST_F(OverlayFixture, ARewardedPanelEarnsItsRewardOnceAfterItsTime) {
  int rewards = 0;
  auto& ads = ts_->ads;
  platform::AdListener listener;
  // Counts the calls instead of setting a flag, so a reward given twice fails the test as well.
  listener.onEarnedReward = [&](const platform::Reward&) { ++rewards; };
  platform::AdId id = ads.create(platform::AdFormat::Rewarded, std::string(platform::testUnitId(platform::AdFormat::Rewarded)),
                                 listener, platform::BannerPosition::Bottom);
  ads.load(id, {});
  ads.poll(0);
  ads.show(id);

  // Runs from 0 to 7.75 s in quarter seconds, which a double holds exactly, so `t` does not drift.
  // The steps go on past kRewardAfter to give a second reward the chance to show itself; no reward
  // may come before that time.
  for (double t = 0; t < 8; t += 0.25) {
    draw(t);
    ads.poll(t);
    if (t < screens::Overlays::kRewardAfter) {
      EXPECT_EQ(rewards, 0) << "at " << t << " s";
    }
  }

  EXPECT_EQ(rewards, 1);
}

TEST_F(OverlayFixture, ABannerIsAStripAtItsPositionAndLeavesTheRestToTheGame) {
  platform::AdId id = showAd(platform::AdFormat::Banner);
  // The banner was loaded and not shown, yet it must be the one visible ad; without it the pixel
  // checks below would say nothing about a strip.
  ASSERT_EQ(ts_->ads.visible().size(), 1u);
  ASSERT_EQ(ts_->ads.visible()[0].id, id);

  draw(0);

  EXPECT_FALSE(overlays().modal());
  EXPECT_NE(sdltest::describe(pixel(640, 30)), sdltest::describe({0, 0, 0, 255})) << "the strip at the bottom";
  EXPECT_EQ(sdltest::describe(pixel(640, 300)), sdltest::describe({0, 0, 0, 255})) << "the game above it";
  EXPECT_TRUE(overlays().pointer(PointerPhase::Down, {640, 30}, 0));
  // Ends the press that the strip took, so the next Down, at 300 px, starts a new press and is
  // judged by its own place.
  overlays().pointer(PointerPhase::Up, {640, 30}, 0);
  EXPECT_FALSE(overlays().pointer(PointerPhase::Down, {640, 300}, 0));
}

TEST_F(OverlayFixture, TheReviewDialogClosesFromEitherButton) {
  auto& review = ts_->review;
  // An endless duration keeps the dialog from closing by itself, so when it is gone the tapped
  // button must have closed it.
  review.settings().dialogDuration = std::numeric_limits<double>::infinity();
  // The dialog is 600 x 340 in the middle; its buttons sit 36 px above its bottom edge.
  for (engine::Vec2 button : {engine::Vec2{505, 271}, engine::Vec2{775, 271}}) {
    auto client = review.createClient();
    auto request = client->requestReviewFlow();
    review.poll(0);
    // The request is answered by the poll above, not by the call that made it. Stopping here if
    // there is no ticket keeps the next line from reading an empty one.
    ASSERT_TRUE(request.isDone() && request.result().ticket);
    client->launchReviewFlow(*request.result().ticket);
    review.poll(0);
    ASSERT_TRUE(review.dialogOpen());

    draw(0);
    EXPECT_TRUE(overlays().modal());
    tap(button, 0);
    review.poll(0);

    EXPECT_FALSE(review.dialogOpen()) << "button at " << button.x << ", " << button.y;
  }
}

// A press belongs to whoever took its Down. The game has this one, so the ad may not take its Move
// or Up, or the game would be left with a drag that has no end. Although the network reports the
// ad as visible at once, the overlay turns modal only at the draw after the release.
TEST_F(OverlayFixture, AnInterstitialDuringAPressWaitsForTheFingerToBeUp) {
  EXPECT_FALSE(overlays().pointer(PointerPhase::Down, {300, 300}, 0)) << "the game's press";
  showAd(platform::AdFormat::Interstitial);

  draw(0);
  // The answers are stored as the events happen and compared at the end, because each later event
  // changes the state.
  const bool modalWhileHeld = overlays().modal();
  const bool moveTaken = overlays().pointer(PointerPhase::Move, {350, 300}, 0.1);
  const bool releaseTaken = overlays().pointer(PointerPhase::Up, {400, 300}, 0.2);
  draw(0.2);

  EXPECT_FALSE(modalWhileHeld);
  EXPECT_FALSE(moveTaken);
  EXPECT_FALSE(releaseTaken) << "the drag ends in the game";
  EXPECT_TRUE(overlays().modal()) << "and then the panel comes";
  EXPECT_EQ(ts_->ads.visible().size(), 1u) << "what the network itself shows: the ad at once";
}

TEST_F(OverlayFixture, ATapOnTheScenesHomeButtonClosesTheAdAndReachesHome) {
  platform::AdId ad = showAd(platform::AdFormat::Interstitial);
  const engine::Rect home{30, 580, 110, 110};
  // The scene's Home rectangle is handed to the overlays, which otherwise could not tell a press
  // on it from one on the panel.
  overlays().setHomeButtons({home});
  draw(0);
  ASSERT_TRUE(overlays().modal());

  // The point is the middle of the rectangle: 30 + 55 and 580 + 55. At 0.1 s the close button
  // would still refuse, as the 0.5 s row of the close button's test shows, so Home closes the ad
  // without that wait.
  const bool downTaken = overlays().pointer(PointerPhase::Down, {85, 635}, 0.1);
  const bool upTaken = overlays().pointer(PointerPhase::Up, {85, 635}, 0.1);
  ts_->ads.poll(0.2);
  draw(0.2);

  EXPECT_FALSE(downTaken) << "the press is Home's";
  EXPECT_FALSE(upTaken);
  EXPECT_TRUE(ts_->ads.visible().empty()) << "ad #" << ad << " is closed";
  EXPECT_FALSE(overlays().modal());
}

// Launching the review must first bring up the sum, with the dialog still closed; the right answer
// on the keypad then lets the dialog open. The clock given to the guard stands still, so its pace
// does not depend on the day the test runs.
TEST_F(OverlayFixture, TheReviewDialogWaitsBehindTheGrownUpsGate) {
  auto guarded = std::make_unique<platform::GuardedReview>(
      std::make_unique<platform::SimulatedReview>(platform::ReviewSettings{0, platform::ReviewErrorCode::NoError}),
      h_.dataFolder() / platform::kReviewPaceFile, [] { return 1.7e9; });
  // The reference is taken before the pointer is moved into the services. The move passes on
  // ownership and leaves the object in place, so it stays valid.
  platform::GuardedReview& review = *guarded;
  ts_->all.review = std::move(guarded);
  auto client = review.createClient();
  auto request = client->requestReviewFlow();
  review.poll(0);
  ASSERT_TRUE(request.isDone() && request.result().ticket);
  client->launchReviewFlow(*request.result().ticket);
  review.poll(0);

  draw(0);
  const bool gate = overlays().gateShown() && overlays().modal();
  const bool dialogBefore = review.dialog().dialogOpen();
  std::smatch m;
  // The question is kept in a named string because the match holds iterators into it; a temporary
  // would be gone before the numbers are read.
  const std::string q = overlays().gateQuestion(0);
  ASSERT_TRUE(std::regex_search(q, m, std::regex(R"((\d+) \+ (\d+)\?)"))) << q;
  // The sum changes with the question, so it is worked out from the text: for "7 + 8?" the keys
  // tapped are 1 and 5.
  const std::string answer = std::to_string(std::stoi(m[1]) + std::stoi(m[2]));
  // The keypad of the 740 x 462 card in the middle: 1-5 on the upper row, 6-9 and 0 below, OK right of the entry.
  for (char c : answer) {
    // Keys are numbered 0 to 9 from the upper left, with the digit 0 last. A 7 has slot 6, which
    // is column 1 of the lower row, so it is tapped at x = 640 - 120 = 520 and y = 360 - 145 =
    // 215.
    const int d = c - '0', slot = d == 0 ? 9 : d - 1;
    tap({640 + static_cast<float>(slot % 5 - 2) * 120, 360 + (slot < 5 ? -45.f : -145.f)}, 0.1);
  }
  tap({640 + 250, 360 + 48}, 0.1);
  review.poll(0.2);
  draw(0.2);

  EXPECT_TRUE(gate);
  EXPECT_FALSE(dialogBefore);
  EXPECT_FALSE(overlays().gateShown());
  EXPECT_TRUE(review.dialog().dialogOpen());
}

TEST_F(OverlayFixture, TheBusySpinnerDimsTheGameWhileTheDisplayIsBusy) {
  draw(0);
  // No game time passes between the two draws, so a change of this pixel, 80 px above the centre,
  // comes from the spinner and not from something moving in the scene.
  engine::Color32 idle = pixel(640, 360 + 80);

  ts_->all.display.setBusyIndicatorStyle(platform::BusyStyle::Large);
  ts_->all.display.startBusyIndicator();
  draw(0);

  EXPECT_NE(sdltest::describe(pixel(640, 360 + 80)), sdltest::describe(idle)) << "a dot of the large spinner";
  // The spinner only dims the game; unlike an ad or the gate it does not make the overlays modal.
  EXPECT_FALSE(overlays().modal());
}

// Uses a whole session instead of the fixture, since it is the session's frame that ends the
// spinner. Asking for a scene leaves the display busy; one frame later the scene is active and the
// indicator has stopped, without a call from the test.
TEST(Session, TheBusySpinnerStopsOnceTheRequestedSceneHasLoaded) {
  sdltest::prepareRegistry();
  launch::ProgramOptions options;
  options.settings = platform::testSettings(harness::makeTempFolder("playnest-session"));
  options.seed = 1;
  launch::Session session(options);
  ASSERT_TRUE(session.start("MenuScene"));
  platform::Display& display = platform::services().display;

  display.startBusyIndicator();
  session.runtime().loadScene("PlayRoomHome");
  EXPECT_TRUE(display.busy());
  session.runtime().frame(1.f / 60);

  EXPECT_FALSE(display.busy());
  EXPECT_EQ(session.runtime().activeSceneName(), "PlayRoomHome");
  std::filesystem::remove_all(options.settings.dataFolder);
}

}  // namespace

namespace {

// The grown-ups' panel over the hub, as the window draws it; with
// PLAYNEST_SCREENSHOTS set the pictures are kept there (docs/screenshots).
class GrownUpDrawing : public testing::Test {
 protected:
  // The hub is loaded and run for 3.5 s before the panel is attached, so the pictures show a scene
  // that has been playing for a moment.
  void SetUp() override {
    clitest::installRecordingServices(h_.dataFolder());
    h_.loadScene("MenuScene");
    h_.step(3.5);
    screen_.overlays().attach(&panel_);
  }
  // The overlays keep a plain pointer to the panel, and `panel_` is destroyed before `screen_`.
  // Detaching it first leaves no pointer to a dead panel.
  void TearDown() override { screen_.overlays().attach(nullptr); }
  void keep(const char* name) {
    // Without the variable nothing is written and the test goes on; with it, a picture that cannot
    // be saved fails the test.
    if (const char* dir = std::getenv("PLAYNEST_SCREENSHOTS")) {
      EXPECT_TRUE(screen_.save(std::filesystem::path(dir) / name));
    }
  }
  void tap(engine::Vec2 at) {
    screen_.overlays().pointer(PointerPhase::Down, at, 0);
    screen_.overlays().pointer(PointerPhase::Up, at, 0);
    // The update after the release lays the panel out again, so rectangles read after a tap belong
    // to the screen that the tap led to.
    panel_.update(1280, 720, 0);
  }
  void tapOn(const engine::Rect& r) { tap(engine::Vec2{r.x + r.width / 2, r.y + r.height / 2}); }
  // The settings' Progress, on the children `children` gives when the page
  // opens (a test may open them afresh), saving into `folder`.
  void openProgress(std::function<platform::Children&()> children, const std::filesystem::path& folder) {
    // The opener stays with the panel after this function returns, so it holds its own copies of
    // `children` and `folder`. It calls `children` at each opening, which is how a test can swap
    // the store between two openings; whatever that callback refers to has to live as long.
    panel_.setProgressOpener([this, children, folder] {
      auto page = std::make_unique<progress::ProgressPage>(
          children(), [this]() -> engine::Preferences& { return h_->prefs(); }, folder);
      return std::make_unique<screens::ProgressScreen>(std::move(page), std::vector<std::filesystem::path>{folder});
    });
    openSettings();
    tapOn(panel_.progressButton());
  }
  // The corner, the sum answered on the keypad: the settings.
  void openSettings() {
    // Lays the panel out first, because the gear's rectangle is read right after.
    panel_.update(1280, 720, 0);
    // The gear is held for its two seconds.
    const engine::Vec2 gear{panel_.gearRect().x + 20, panel_.gearRect().y + 20};
    screen_.overlays().pointer(PointerPhase::Down, gear, 0);
    panel_.update(1280, 720, screens::GrownUpPanel::kGearHold);
    screen_.overlays().pointer(PointerPhase::Up, gear, screens::GrownUpPanel::kGearHold);
    std::smatch m;
    const std::string q = panel_.gateQuestion(0);
    // A failed ASSERT leaves only this helper and not the test that called it, so the tests check
    // for themselves which screen they have reached.
    ASSERT_TRUE(std::regex_search(q, m, std::regex(R"((\d+) \+ (\d+)\?)"))) << q;
    // A second keypad, laid out with the centre and scale that fit a 1280x720 window, gives the
    // same rectangles as the panel's own. Its keys are indexed by digit.
    screens::GateKeypad pad;
    pad.layOut({640, 360}, 1);
    for (char c : std::to_string(std::stoi(m[1]) + std::stoi(m[2]))) tapOn(pad.keys[static_cast<std::size_t>(c - '0')]);
    tapOn(pad.ok);
    ASSERT_EQ(panel_.screen(), screens::GrownUpPanel::Screen::Settings);
  }

  harness::Harness h_{sdltest::bundledConfig()};
  sdltest::SoftwareScreen screen_;
  // `settings_` must come before `panel_`, which takes its address and its stored values when it
  // is built.
  screens::GrownUpSettings settings_{h_.dataFolder()};
  screens::GrownUpPanel panel_{&settings_, settings_.stored(), false, h_.dataFolder(), 3};
};

TEST_F(GrownUpDrawing, TheSettingsPanelCoversTheGameBehindTheGate) {
  panel_.update(1280, 720, 0);
  screen_.overlays().update(1280, 720);
  // Read before the gear is touched: an attached panel alone must leave the game playable.
  const bool modalBefore = screen_.overlays().modal();

  // The gear is held for its two seconds.
  const engine::Vec2 gear{panel_.gearRect().x + 20, panel_.gearRect().y + 20};
  screen_.overlays().pointer(PointerPhase::Down, gear, 0);
  panel_.update(1280, 720, screens::GrownUpPanel::kGearHold);
  screen_.overlays().pointer(PointerPhase::Up, gear, screens::GrownUpPanel::kGearHold);
  std::smatch m;
  const std::string q = panel_.gateQuestion(0);
  ASSERT_TRUE(std::regex_search(q, m, std::regex(R"((\d+) \+ (\d+)\?)"))) << q;
  screens::GateKeypad pad;
  pad.layOut({640, 360}, 1);
  for (char c : std::to_string(std::stoi(m[1]) + std::stoi(m[2])))
    tap({pad.keys[static_cast<std::size_t>(c - '0')].x + 50, pad.keys[static_cast<std::size_t>(c - '0')].y + 42});
  tap({pad.ok.x + 65, pad.ok.y + 42});
  ASSERT_EQ(panel_.screen(), screens::GrownUpPanel::Screen::Settings);
  // Calm mode and colour help (rows 6 and 7) turned on, as the picture shows them.
  for (std::size_t row : {6u, 7u}) {
    // The toggle is looked up again for each row, since the tap before it has updated the panel.
    const engine::Rect t = panel_.rows().at(row).toggle;
    tap({t.x + t.width / 2, t.y + t.height / 2});
  }
  screen_.overlays().update(1280, 720);
  screen_.draw(h_.runtime());
  keep("grown-ups-settings.png");

  EXPECT_FALSE(modalBefore);
  EXPECT_TRUE(screen_.overlays().modal());
  EXPECT_TRUE(panel_.values().calm);
  EXPECT_TRUE(panel_.values().colourHelp);
  const engine::Color32 margin = screen_.pixel(215, 400);
  // Blue has an upper bound too, so plain white fails as well as the game's own colours; only a
  // warm, slightly yellow white passes.
  EXPECT_TRUE(margin.r > 240 && margin.g > 230 && margin.b > 210 && margin.b < 235)
      << "the panel's cream, got " << sdltest::describe(margin);
}

TEST_F(GrownUpDrawing, TheRestScreenIsCalmAndDark) {
  screens::GrownUpValues v = settings_.stored();
  v.playMinutes = 10;
  // The new panel is assigned into the same object, so the address the overlays were given in
  // SetUp still holds.
  panel_ = screens::GrownUpPanel(&settings_, v, false, h_.dataFolder(), 3);
  panel_.update(1280, 720, 0);
  // Ten minutes are 600 s, so this update reaches the limit exactly, and that must already bring
  // the rest screen.
  panel_.update(1280, 720, 600);
  screen_.overlays().update(1280, 720);
  screen_.draw(h_.runtime());
  keep("time-to-rest.png");

  EXPECT_EQ(panel_.screen(), screens::GrownUpPanel::Screen::Rest);
  const engine::Color32 corner = screen_.pixel(20, 20);
  // The three channels together stay below 330, an average under 110 each, which asks for darkness
  // without fixing a colour.
  EXPECT_LT(corner.r + corner.g + corner.b, 3 * 110) << sdltest::describe(corner);
}

// The progress page: opened from the settings, one child's picture, the
// animals to choose whose, a level held, saving, and start over for that child.
TEST_F(GrownUpDrawing, TheProgressPageShowsAChildAndItsControlsDoWhatTheySay) {
  const std::filesystem::path root = harness::makeTempFolder("playnest-progress-screen");
  const std::filesystem::path downloads = root / "Downloads";
  std::filesystem::create_directories(downloads);
  platform::Children children(root / "data");
  h_->assets().setImageDecoder(engine::decodeImageFile);
  // The first child plays: the game's store is the harness runtime's.
  h_->prefs().setInt("mathcount", 5);
  {
    // The second child's fortnight, as play leaves it.
    engine::Preferences second(children.folder(2) / "preferences.json");
    second.setInt("PlayHouse", 7);
    second.setInt("paintcount", 3);
    // Fills days 0, 3, 6, 9 and 12 before today with 10, 22, 34, 46 and 58 minutes, stored as
    // seconds. Counting back from the present keeps them within the last fortnight whenever the
    // test runs.
    for (int day = 0; day < 14; day += 3) second.setInt(platform::PlayTime::dayKey(std::time(nullptr) - day * 86400), (10 + 4 * day) * 60);
    levels::mathRound(second, "plus", 10, 8);
    levels::mathRound(second, "count", 10, 10);
    levels::starsEarned(second, 5);
    for (int letter : {0, 1, 2, 3, 4, 12, 14}) levels::letterRightFirstTime(second, letter);
    for (int n = 1; n <= 6; ++n) levels::numberRightFirstTime(second, n);
  }
  openProgress([&]() -> platform::Children& { return children; }, downloads);

  ASSERT_EQ(panel_.screen(), screens::GrownUpPanel::Screen::Progress);
  // This reference is good until Done is tapped, which removes the progress screen; after that
  // only the panel may be asked.
  screens::ProgressScreen& page = *panel_.progress();
  EXPECT_EQ(page.page().shown(), 1);
  screen_.overlays().update(1280, 720);
  screen_.draw(h_.runtime());
  const engine::Rect picture = page.pictureArea();
  // Four pixels in from the picture's left and top edges, where the bare paper shows. The top is y
  // + height because y grows upward.
  const engine::Color32 paper = screen_.pixel(static_cast<int>(picture.x + 4), static_cast<int>(picture.y + picture.height - 4));
  EXPECT_TRUE(paper.r > 245 && paper.g > 240 && paper.b > 225) << "the picture's paper, got " << sdltest::describe(paper);

  tapOn(page.childButton(2));
  EXPECT_EQ(page.page().shown(), 2);
  ASSERT_FALSE(page.page().figures().mostPlayed.empty());
  // The page shows the key PlayHouse as two words, and it comes first with 7 against 3 for
  // painting.
  EXPECT_EQ(page.page().figures().mostPlayed[0].name, "Play House");
  // The math family is looked up by name, so the test does not depend on its place in the list.
  // The same index serves the page's buttons and its figures.
  std::size_t math = 0;
  while (levels::ladders()[math].family != "math") ++math;
  tapOn(page.levelButton(math));
  tapOn(page.levelButton(math));
  EXPECT_EQ(page.page().figures().levels[math].level, 2);
  EXPECT_TRUE(page.page().figures().levels[math].fixed);
  screen_.overlays().update(1280, 720);
  screen_.draw(h_.runtime());
  keep("progress-page.png");

  tapOn(page.saveButton());
  // The file names carry the animal of the child shown, and the files land in the folder handed to
  // the opener. The page's status is printed on failure because it tells the grown-up how the
  // saving went.
  EXPECT_TRUE(std::filesystem::exists(downloads / "playnest-progress-dog.png")) << page.status();
  EXPECT_TRUE(std::filesystem::exists(downloads / "playnest-progress-dog.csv"));
  tapOn(page.startOverButton());
  EXPECT_FALSE(page.page().figures().mostPlayed.empty()) << "the first tap only asks";
  // The second tap confirms and clears the child's figures; one stray touch cannot erase them.
  tapOn(page.startOverButton());
  EXPECT_TRUE(page.page().figures().mostPlayed.empty());
  EXPECT_EQ(h_->prefs().getInt("mathcount"), 5) << "the child who plays is not the one started over";

  tapOn(page.doneButton());
  EXPECT_EQ(panel_.screen(), screens::GrownUpPanel::Screen::Settings);
  EXPECT_EQ(panel_.progress(), nullptr);
  std::filesystem::remove_all(root);
}

// A grown-up names the child shown on the progress page by touch, through
// the gate, the settings and the letter keyboard, as the window's taps
// reach them; the name is in the page's heading and is there after a restart.
TEST_F(GrownUpDrawing, AGrownUpNamesAChildByTouchAndTheNameStays) {
  const std::filesystem::path root = harness::makeTempFolder("playnest-progress-name");
  const std::filesystem::path downloads = root / "Downloads";
  std::filesystem::create_directories(downloads);
  // Held by pointer so that the restart further down can put a fresh object in its place; the
  // opener follows the pointer at each opening.
  auto children = std::make_unique<platform::Children>(root / "data");
  h_->assets().setImageDecoder(engine::decodeImageFile);
  h_->prefs().setInt("mathcount", 5);
  openProgress([&]() -> platform::Children& { return *children; }, downloads);
  ASSERT_EQ(panel_.screen(), screens::GrownUpPanel::Screen::Progress);
  screen_.overlays().update(1280, 720);
  screen_.draw(h_.runtime());
  // A copy and not a reference, because naming the child changes the page's picture and the old
  // one is needed for comparison.
  const engine::Texture unnamed = *panel_.progress()->page().picture();

  tapOn(panel_.progress()->nameButton());
  ASSERT_NE(panel_.progress()->keyboard(), nullptr);
  // Typed in small letters; the keyboard itself makes the first one a capital, so the heading
  // reads Mia.
  for (char c : std::string("mia")) tapOn(panel_.progress()->keyboard()->key(c));
  screen_.overlays().update(1280, 720);
  screen_.draw(h_.runtime());
  keep("progress-name.png");
  tapOn(panel_.progress()->keyboard()->okKey());

  ASSERT_EQ(panel_.progress()->keyboard(), nullptr);
  EXPECT_EQ(panel_.progress()->page().title(), "Mia, the cat");
  EXPECT_NE(panel_.progress()->status().find("Mia, the cat"), std::string::npos) << panel_.progress()->status();
  const engine::Texture& named = *panel_.progress()->page().picture();
  ASSERT_EQ(named.width(), unnamed.width());
  int headingDiffers = 0;
  // Compares the top 70 rows over the first 660 columns. getPixel counts rows from the bottom, so
  // row `top` is height - 1 - top; each picture uses its own height, which keeps the headings
  // level even if the heights differ.
  for (int top = 0; top < 70; ++top)
    for (int x = 0; x < 660; ++x)
      if (named.getPixel(x, named.height() - 1 - top) != unnamed.getPixel(x, unnamed.height() - 1 - top)) ++headingDiffers;
  // More than 100 changed pixels are asked for, so that a few stray ones cannot pass for a new
  // heading.
  EXPECT_GT(headingDiffers, 100) << "the heading reads the name";
  screen_.overlays().update(1280, 720);
  screen_.draw(h_.runtime());
  keep("progress-named.png");

  // A restart: the children opened again from the data folder.
  tapOn(panel_.progress()->doneButton());
  // Done has closed the page that used the old object, so it can be replaced here. The next
  // opening calls the opener again and gets the new one, whose name for the child can only come
  // from the data folder.
  children = std::make_unique<platform::Children>(root / "data");
  tapOn(panel_.progressButton());

  ASSERT_EQ(panel_.screen(), screens::GrownUpPanel::Screen::Progress);
  EXPECT_EQ(panel_.progress()->page().title(), "Mia, the cat");
  // Cancel leaves the name as it was; OK on an emptied name clears it.
  tapOn(panel_.progress()->nameButton());
  tapOn(panel_.progress()->keyboard()->deleteKey());
  tapOn(panel_.progress()->keyboard()->cancelKey());
  // The delete had already shortened the text on the keyboard, so this shows that the keyboard
  // edits its own copy until OK.
  EXPECT_EQ(children->name(1), "Mia");
  tapOn(panel_.progress()->nameButton());
  // Three deletes for the three letters of Mia. OK then stores the empty name, and the title falls
  // back to the animal alone.
  for (int i = 0; i < 3; ++i) tapOn(panel_.progress()->keyboard()->deleteKey());
  tapOn(panel_.progress()->keyboard()->okKey());
  EXPECT_EQ(children->name(1), "");
  EXPECT_EQ(panel_.progress()->page().title(), "the cat");
  std::filesystem::remove_all(root);
}

// The page at the smallest window and at 1280x720: the picture, the name
// button and the controls lie in the window and never meet, and a level
// control for each of twelve families lies on the picture, apart from the others.
TEST_F(GrownUpDrawing, TheProgressPageFitsTwelveFamiliesAtTheSmallestWindowAndAtFullSize) {
  const std::filesystem::path root = harness::makeTempFolder("playnest-progress-fit");
  platform::Children children(root / "data");
  h_->assets().setImageDecoder(engine::decodeImageFile);
  openProgress([&]() -> platform::Children& { return children; }, root);
  ASSERT_EQ(panel_.screen(), screens::GrownUpPanel::Screen::Progress);
  // Strict comparisons, so rectangles that share an edge do not meet: one that ends at x = 10 and
  // one that starts there are apart.
  auto meet = [](const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  // Within a hundredth of a pixel: edges scaled from the picture round.
  auto inside = [](const engine::Rect& a, const engine::Rect& in) {
    constexpr float e = 0.01f;
    // An empty rectangle would fit anywhere, so a width of zero or less is refused first.
    return a.width > 0 && a.x >= in.x - e && a.y >= in.y - e && a.x + a.width <= in.x + in.width + e &&
           a.y + a.height <= in.y + in.height + e;
  };
  for (auto [w, h] : {std::pair{800, 450}, std::pair{1280, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // Lays the page out for this window; the rectangles read below would otherwise still be those
    // of the previous size.
    panel_.update(w, h, 0);
    const screens::ProgressScreen& page = *panel_.progress();
    const engine::Rect window{0, 0, static_cast<float>(w), static_cast<float>(h)}, picture = page.pictureArea();
    std::vector<engine::Rect> controls{page.nameButton(), page.folderButton(), page.saveButton(), page.startOverButton(),
                                       page.doneButton()};
    for (int child = 1; child <= platform::kMostChildren; ++child) controls.push_back(page.childButton(child));
    EXPECT_TRUE(inside(picture, window));
    for (std::size_t i = 0; i < controls.size(); ++i) {
      EXPECT_TRUE(inside(controls[i], window)) << "control " << i;
      EXPECT_FALSE(meet(controls[i], picture)) << "control " << i << " covers the picture";
      for (std::size_t j = i + 1; j < controls.size(); ++j) EXPECT_FALSE(meet(controls[i], controls[j])) << i << " and " << j;
    }
    // The layout takes the number of families as an argument, so ten and the most allowed can be
    // tried without that many ladders existing.
    for (std::size_t families : {page.page().figures().levels.size(), std::size_t{10}, progress::kMostLevelRows})
      for (std::size_t f = 0; f < families; ++f) {
        EXPECT_TRUE(inside(page.levelButton(f, families), picture)) << "family " << f << " of " << families;
        EXPECT_TRUE(inside(page.levelButton(f, families), page.levelRow(f, families))) << "family " << f;
        // Rows are compared instead of buttons. Each button was just found to lie in its own row,
        // so rows that are apart keep the buttons apart too.
        for (std::size_t g = f + 1; g < families; ++g)
          EXPECT_FALSE(meet(page.levelRow(f, families), page.levelRow(g, families))) << f << " and " << g << " of " << families;
      }
    if (w == 800) {
      // The page as the smallest window shows it, to look at.
      sdltest::SoftwareScreen small(800, 450);
      small.overlays().attach(&panel_);
      // The runtime is shared with the rest of the test, so its size is remembered here and put
      // back once the small picture is drawn.
      const int oldW = h_.runtime().screenWidth(), oldH = h_.runtime().screenHeight();
      h_.runtime().setScreenSize(800, 450);
      small.overlays().update(800, 450);
      small.draw(h_.runtime());
      if (const char* dir = std::getenv("PLAYNEST_SCREENSHOTS")) {
        EXPECT_TRUE(small.save(std::filesystem::path(dir) / "progress-small.png"));
      }
      small.overlays().attach(nullptr);
      h_.runtime().setScreenSize(oldW, oldH);
    }
  }
  panel_.update(1280, 720, 0);
  std::filesystem::remove_all(root);
}

}  // namespace
