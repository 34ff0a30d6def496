/*
 * Puts an AdsManagering component into a scene and checks what it asks of a simulated ad network.
 * Loading the scene makes the manager create its ads. The tests then act through its static
 * operations or through simulated user events, run frames, and read the network's recorded calls,
 * the visible ads and the manager's own fields. Outcomes arrive in frames, so a test sets latency,
 * failure or hanging before the load it should affect. Reload and wait deadlines are measured on
 * real time, with one frame of 1/60 s as tolerance.
 */
#include "services/ads_managering.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"
#include "platform/desktop_services.h"
#include "platform/platform_test_services.h"
#include "services/services_components.h"
#include "services/show_ads.h"

namespace services {
namespace {

using platform::AdFormat;
using platform::kNoAd;

// Member order matters: the tests fill this by position. {true, "dev-1"} sets only the mode and
// the device and leaves the three unit ids at their defaults.
struct Units {
  bool testModu = true;
  std::string testDeviceID;
  std::string banner = "unit/banner";
  std::string interstitial = "unit/interstitial";
  std::string rewarded = "unit/rewarded";
};

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() : svc(h) { registerServicesComponents(engine::Registry::global()); }

  // Loads a scene holding one manager configured by `units` (and `extra`).
  AdsManagering& start(const Units& units = {}, std::function<void(engine::Runtime&)> extra = {}) {
    // The builder stays in the scene catalogue after this call returns, so it holds copies of its
    // arguments. The fields are set after addComponent, so the manager must read them later than
    // its own creation for a test's values to count.
    h->scenes().add("AdsScene", [units, extra](engine::Runtime& rt) {
      auto& m = rt.createObject("Ads").addComponent<AdsManagering>();
      m.testModu = units.testModu;
      m.testDeviceID = units.testDeviceID;
      m.bannerKimligi = units.banner;
      m.interstitialKimligi = units.interstitial;
      m.rewardedVideoKimligi = units.rewarded;
      // Calling an empty std::function throws, and most tests pass none.
      if (extra) extra(rt);
    });
    h.loadScene("AdsScene");
    return *AdsManagering::instance;
  }

  platform::SimulatedAdNetwork& ads() { return svc->ads; }
  double now() { return h->time().realTime; }
  // rfind with position 0 matches only at the start of a call, so this counts prefixes: "create
  // banner" counts each banner creation whatever follows it in the entry.
  int countCalls(const std::string& prefix) {
    int n = 0;
    for (const auto& c : ads().calls()) n += c.rfind(prefix, 0) == 0;
    return n;
  }
  // An id that tests false stands for no routine and counts as not running.
  bool running(engine::RoutineId id) { return id && AdsManagering::instance->routineRunning(id); }
  // Frames at 60 fps until `done` or `limit` seconds; returns the real time then.
  double stepUntil(const std::function<bool()>& done, double limit) {
    // The limit is on real time, so it also works when game time stands still. The condition is
    // checked before each frame: if it holds already no frame runs, otherwise the result can lie
    // up to one frame after the event.
    double end = now() + limit;
    while (!done() && now() < end) h.frame();
    return now();
  }

  // Declared before svc, which is built from it; the services are therefore destroyed first.
  harness::Harness h;
  platform::test::HarnessServices svc;
};

TEST_F(AdsTest, UnitIdChoiceAsTable) {
  struct Case {
    const char* name;
    Units units;
    std::string banner, interstitial, rewarded;  // "" : no ad created
    std::string settingsUnit = "";
  };
  // The expected published ids come from the platform's own function, so the table holds no copies
  // of them.
  const std::string tb(platform::testUnitId(AdFormat::Banner));
  const std::string ti(platform::testUnitId(AdFormat::Interstitial));
  const std::string tr(platform::testUnitId(AdFormat::Rewarded));
  const Case cases[] = {
      {"test mode, no device: published units", {true, ""}, tb, ti, tr},
      {"test mode, blank device: published units", {true, "  \t"}, tb, ti, tr},
      {"test mode with device: configured units", {true, "dev-1"}, "unit/banner", "unit/interstitial", "unit/rewarded"},
      {"test mode, empty unit: its published unit", {true, "dev-1", "", " unit/i ", ""}, tb, "unit/i", tr},
      {"production: configured units", {false, "dev-1"}, "unit/banner", "unit/interstitial", "unit/rewarded"},
      {"production, no units anywhere: nothing loads", {false, "", "", " ", ""}, "", "", ""},
      {"production, scene ids empty: the settings' ids", {false, "", "", "", ""}, "set", "set", "set", " set "},
      {"production, scene ids win over settings", {false, ""}, "unit/banner", "unit/interstitial", "unit/rewarded",
       "set"},
  };
  for (const Case& c : cases) {
    // Each row gets its own harness and services, because a manager survives scene loads and an
    // earlier one would make the next row's manager remove itself.
    harness::Harness fresh;
    platform::Settings settings = platform::testSettings(fresh.dataFolder());
    // One value serves all three formats. The row with " set " expects "set", so ids from the
    // settings are trimmed just as those from the scene are.
    settings.bannerUnitId = settings.interstitialUnitId = settings.rewardedUnitId = c.settingsUnit;
    platform::test::HarnessServices freshSvc(fresh, settings);
    fresh->scenes().add("S", [u = c.units](engine::Runtime& rt) {
      auto& m = rt.createObject("Ads").addComponent<AdsManagering>();
      m.testModu = u.testModu;
      m.testDeviceID = u.testDeviceID;
      m.bannerKimligi = u.banner;
      m.interstitialKimligi = u.interstitial;
      m.rewardedVideoKimligi = u.rewarded;
    });

    fresh.loadScene("S");

    auto& m = *AdsManagering::instance;
    auto& net = freshSvc->ads;
    // Asking the network which unit each ad was created with checks the choice where it takes
    // effect, not in the manager's fields.
    EXPECT_EQ(net.unitIdOf(m.bannerReklam), c.banner) << c.name;
    EXPECT_EQ(net.unitIdOf(m.interstitialReklam), c.interstitial) << c.name;
    EXPECT_EQ(net.unitIdOf(m.rewardedVideoReklam), c.rewarded) << c.name;
  }
}

TEST_F(AdsTest, ConfigurationRegistersTheTestDeviceAndTagsChildDirected) {
  // The blanks around the id must be gone both from the field and from the configure call.
  auto& m = start({true, " dev-1 "});

  EXPECT_EQ(m.testDeviceID, "dev-1");
  // Stops the test before the indexing below if fewer than two calls were made. The order is part
  // of the check: initialize first, then configure.
  ASSERT_GE(ads().calls().size(), 2u);
  EXPECT_EQ(ads().calls()[0], "initialize");
  EXPECT_EQ(ads().calls()[1], "configure test-device=dev-1 child-directed=true");
  EXPECT_TRUE(ads().childDirected());
  EXPECT_EQ(countCalls("create banner"), 1);
  EXPECT_EQ(countCalls("create interstitial"), 1);
  EXPECT_EQ(countCalls("create rewarded"), 1);
}

TEST_F(AdsTest, BannerLoadsAlwaysHideTheBanner) {
  start();
  // Gives the banner time to load; a loaded banner must stay hidden until it is asked for.
  h.frames(2);
  bool visibleAfterStart = !ads().visible().empty();

  AdsManagering::BannerGoster();
  bool visibleAfterShow = ads().visible().size() == 1;
  // Requesting a new banner while one is on screen replaces it, and the replacement starts hidden.
  // Three live ads remain, one of each format; a banner left behind would make four.
  AdsManagering::BannerReklamAl();
  h.frames(2);

  EXPECT_FALSE(visibleAfterStart);
  EXPECT_TRUE(visibleAfterShow);
  EXPECT_TRUE(ads().visible().empty());
  EXPECT_EQ(countCalls("create banner"), 2);
  EXPECT_EQ(ads().liveAds(), 3u) << "the replaced banner must be destroyed";
}

TEST_F(AdsTest, LoadFailureForgetsTheAdAndReloadsThirtySecondsLater) {
  // Set before start, since the manager requests its ads while the scene loads.
  ads().settings().fail = true;
  auto& m = start();
  ASSERT_EQ(m.interstitialReklam, kNoAd) << "the failure arrives in the first frame";
  double failedAt = now();
  EXPECT_DOUBLE_EQ(m.interstitialOtomatikYeniIstekZamani, failedAt + 30);
  // Lets the retry succeed, so that the reload time goes back to infinity, which means no reload
  // is planned.
  ads().settings().fail = false;

  double reloadedAt = stepUntil([&] { return countCalls("create interstitial") == 2; }, 40);

  EXPECT_EQ(m.interstitialOtomatikYeniIstekZamani, std::numeric_limits<double>::infinity());
  // The reload happens in the first frame at or after the deadline. A failure at 0.5 s is retried
  // between 30.5 s and about 30.517 s; the next check rules out an early one, with 1e-6 for
  // rounding.
  EXPECT_NEAR(reloadedAt - failedAt, 30, 1.0 / 60 + 1e-6);
  EXPECT_GE(reloadedAt - failedAt, 30 - 1e-6);
  EXPECT_EQ(countCalls("create banner"), 2);
  EXPECT_EQ(countCalls("create rewarded"), 2);
  EXPECT_TRUE(h.logged("Internal error: the simulated network failed")) << "the rewarded failure is logged";
}

// On the desktop's own services (no ad network at all) the rewarded ad's
// reload every 30 s does not write "No fill" each time: once, at the start.
TEST_F(AdsTest, TheDesktopsUnfilledNetworkWritesNoFillOnceNotEveryReload) {
  // Replaces the fixture's services for this test and keeps the old ones for the end.
  auto previous = platform::installServices(platform::makeDesktopServices(platform::testSettings(h.dataFolder())));
  start();
  // The condition never holds, so the whole 125 s pass: room for reloads near 30, 60, 90 and 120
  // s, each of which could have logged again.
  stepUntil([] { return false; }, 125);
  EXPECT_EQ(h.countLogged("No fill"), 1);
  EXPECT_EQ(h.countLogged(""), 0);
  // The checks above are EXPECT, which does not return on failure, so the fixture's services are
  // put back either way.
  platform::installServices(std::move(previous));
}

TEST_F(AdsTest, RewardedFailureMakesTheNextShowLoadAtOnce) {
  ads().settings().fail = true;
  auto& m = start();
  h.frame();
  ASSERT_EQ(m.rewardedVideoReklam, kNoAd);
  ads().settings().fail = false;

  // No time passes between the failure and this call, so the second creation comes from the show
  // itself and not from the 30 s reload.
  AdsManagering::RewardedReklamGoster([](const platform::Reward&) {});

  EXPECT_EQ(countCalls("create rewarded"), 2);
  EXPECT_NE(m.rewardedVideoReklam, kNoAd);
  EXPECT_TRUE(running(m.rewardedVideoGosterCoroutine));
}

TEST_F(AdsTest, ShowWaitsEndAfterTheirRealTimeDeadlinesEvenInTheBackground) {
  struct Case {
    AdFormat format;
    double seconds;
  };
  for (const Case c : {Case{AdFormat::Interstitial, 2.5}, Case{AdFormat::Rewarded, 10}}) {
    harness::Harness fresh;
    platform::test::HarnessServices freshSvc(fresh);
    // A load that hangs neither succeeds nor fails, so only the deadline can end the wait.
    freshSvc->ads.settings().hang = true;
    fresh->scenes().add("S", [](engine::Runtime& rt) { rt.createObject("Ads").addComponent<AdsManagering>().testModu = true; });
    fresh.loadScene("S");
    // Paused, game time stands still while real time runs on; a wait counted in game time would
    // not end.
    fresh.pause();
    auto& m = *AdsManagering::instance;
    double askedAt = fresh->time().realTime;
    double gameTimeAtAsk = fresh->time().time;

    if (c.format == AdFormat::Interstitial) {
      AdsManagering::InsterstitialGoster();
    } else {
      AdsManagering::RewardedReklamGoster([](const platform::Reward&) {});
    }
    engine::RoutineId wait =
        c.format == AdFormat::Interstitial ? m.interstitialGosterCoroutine : m.rewardedVideoGosterCoroutine;
    double endedAt = askedAt;
    // The cap of 60 s turns a wait that does not end into a failed check instead of a test that
    // hangs.
    while (m.routineRunning(wait) && fresh->time().realTime < askedAt + 60) {
      fresh.frame();
      endedAt = fresh->time().realTime;
    }

    EXPECT_FALSE(m.routineRunning(wait));
    // The wait ends in the first frame past its deadline: for 2.5 s that is after 2.5 s and by
    // about 2.517 s.
    EXPECT_GT(endedAt - askedAt, c.seconds) << "wait of " << c.seconds;
    EXPECT_LE(endedAt - askedAt, c.seconds + 1.0 / 60 + 1e-6) << "wait of " << c.seconds;
    EXPECT_EQ(fresh->time().time, gameTimeAtAsk) << "the wait ended in the background, on real time alone";
  }
}

TEST_F(AdsTest, SecondInterstitialRequestReplacesTheWaitWithItsOwnDeadline) {
  ads().settings().hang = true;
  auto& m = start();
  AdsManagering::InsterstitialGoster();
  engine::RoutineId first = m.interstitialGosterCoroutine;
  h.step(1);
  // The second wait counts from here, about 3.5 s after the first request. Had it kept the first
  // deadline, it would end only 1.5 s from now and fail the lower bound.
  double secondAt = now();

  AdsManagering::InsterstitialGoster();
  engine::RoutineId second = m.interstitialGosterCoroutine;
  bool firstStillRunning = running(first);
  double endedAt = stepUntil([&] { return !running(second); }, 10);

  EXPECT_FALSE(firstStillRunning) << "the earlier wait is stopped by the second request";
  EXPECT_NE(first, second);
  EXPECT_GT(endedAt - secondAt, 2.5);
  EXPECT_LE(endedAt - secondAt, 2.5 + 1.0 / 60 + 1e-6);
  EXPECT_EQ(countCalls("create interstitial"), 1) << "a pending load younger than 10 s is kept";
}

TEST_F(AdsTest, PendingInterstitialOlderThanTenSecondsIsReplacedOnShow) {
  ads().settings().hang = true;
  start();
  // Just past the 10 s after which a load still pending is given up and requested anew.
  h.step(10.1);

  AdsManagering::InsterstitialGoster();

  EXPECT_EQ(countCalls("create interstitial"), 2);
}

TEST_F(AdsTest, AdLoadedDuringTheWaitIsShown) {
  // Shorter than the interstitial's 2.5 s wait, so the ad becomes ready while the routine is still
  // waiting for it.
  ads().settings().loadLatency = 1.0;
  auto& m = start();
  AdsManagering::InsterstitialGoster();
  ASSERT_TRUE(running(m.interstitialGosterCoroutine));

  stepUntil([&] { return !running(m.interstitialGosterCoroutine); }, 3);

  ASSERT_EQ(ads().visible().size(), 1u);
  EXPECT_EQ(ads().visible()[0].format, AdFormat::Interstitial);
  EXPECT_EQ(countCalls("show"), 1);
}

TEST_F(AdsTest, RewardReachesItsCallbackAtMostOnceAndCloseReloads) {
  auto& m = start();
  h.frame();
  ASSERT_TRUE(AdsManagering::RewardedReklamHazirMi());
  // Kept because closing the ad replaces the manager's id, and the events below must name the ad
  // that was shown.
  platform::AdId shown = m.rewardedVideoReklam;
  std::vector<std::string> rewards;

  AdsManagering::RewardedReklamGoster([&](const platform::Reward& r) { rewards.push_back(r.type); });
  ads().userEarnedReward(shown);
  // A second reward for the same showing must not reach the callback again; the delegate is
  // dropped once it has been paid.
  ads().userEarnedReward(shown);
  h.frame();
  ads().userClosed(shown);
  h.frame();

  EXPECT_EQ(rewards, (std::vector<std::string>{"star"}));
  EXPECT_FALSE(m.odulDelegate);
  EXPECT_NE(m.rewardedVideoReklam, shown) << "a closed ad is replaced at once";
  EXPECT_EQ(countCalls("create rewarded"), 2);
}

TEST_F(AdsTest, ARewardedAdShownWithoutAWindowPaysItsCallbackAfterItsTime) {
  auto& m = start();
  h.frame();
  ASSERT_TRUE(AdsManagering::RewardedReklamHazirMi());
  std::vector<std::string> rewards;

  AdsManagering::RewardedReklamGoster([&](const platform::Reward& r) { rewards.push_back(r.type); });
  // The two steps straddle the reward time: 0.1 s before it nothing is paid, 0.1 s after it the
  // callback has run without any simulated user event.
  h.step(platform::SimulatedAdNetwork::kRewardAfter - 0.1);
  std::vector<std::string> early = rewards;
  h.step(0.2);

  EXPECT_TRUE(early.empty());
  EXPECT_EQ(rewards, (std::vector<std::string>{"star"}));
  EXPECT_FALSE(m.odulDelegate);
}

TEST_F(AdsTest, ClosedInterstitialIsReloadedAtOnce) {
  auto& m = start();
  h.frame();
  platform::AdId shown = m.interstitialReklam;
  AdsManagering::InsterstitialGoster();

  // Closing must destroy the shown ad and request a new one at once, so two creations are counted
  // and the manager holds an id again.
  ads().userClosed(shown);
  h.frame();

  EXPECT_FALSE(ads().exists(shown));
  EXPECT_NE(m.interstitialReklam, kNoAd);
  EXPECT_EQ(countCalls("create interstitial"), 2);
}

TEST_F(AdsTest, SecondManagerRemovesItselfAndTheFirstSurvivesLoads) {
  auto& first = start({true, "first"});
  h->scenes().add("Other", [](engine::Runtime& rt) {
    auto& m = rt.createObject("Ads2").addComponent<AdsManagering>();
    m.testDeviceID = "second";
  });
  // Counts calls of every kind, so an initialize or configure by the second manager would show up
  // too.
  int createsBefore = static_cast<int>(ads().calls().size());

  h.loadScene("Other");

  EXPECT_EQ(AdsManagering::instance.tryGet(), &first);
  EXPECT_EQ(first.testDeviceID, "first");
  engine::SceneObject* second = h->find("Ads2");
  ASSERT_NE(second, nullptr);
  // Only the component removes itself; the object that carried it stays in the scene.
  EXPECT_EQ(second->getComponent<AdsManagering>(), nullptr);
  EXPECT_EQ(static_cast<int>(ads().calls().size()), createsBefore) << "the copy made no network calls";
}

TEST_F(AdsTest, StaticOperationsWithoutAManagerDoNothing) {
  // No scene was loaded, so there is no instance to act on. The empty call list shows that not
  // even initialize was sent.
  AdsManagering::BannerGoster();
  AdsManagering::InsterstitialGoster();
  AdsManagering::RewardedReklamGoster([](const platform::Reward&) {});
  AdsManagering::BannerReklamAl();

  EXPECT_FALSE(AdsManagering::InterstitialHazirMi());
  EXPECT_FALSE(AdsManagering::RewardedReklamHazirMi());
  EXPECT_TRUE(ads().calls().empty());
}

TEST_F(AdsTest, ShowAdsRequestsAnInterstitialEveryHundredSeconds) {
  start({}, [](engine::Runtime& rt) { rt.createObject("Timer").addComponent<ShowAds>(); });
  h.frame();

  // The steps sample just before and just after 100 s and 200 s, so a request that comes early,
  // late or twice changes one of the four counts.
  h.step(99.9);
  int before = countCalls("show");
  h.step(0.2);
  int atHundred = countCalls("show");
  h.step(99.8);
  int beforeSecond = countCalls("show");
  h.step(0.2);

  EXPECT_EQ(before, 0);
  EXPECT_EQ(atHundred, 1);
  EXPECT_EQ(beforeSecond, 1);
  EXPECT_EQ(countCalls("show"), 2);
  EXPECT_EQ(h.countLogged("ShowAds: interstitial requested by Timer"), 2);
}

}  // namespace
}  // namespace services
