/*
 * Exercises the simulated ad network with hand-fed time: ads are created with a listener, loaded,
 * and then moved on by poll, which takes the current time in seconds. No real clock is involved,
 * so latency, hangs and reward times are exact. Heard turns listener callbacks into short strings,
 * which lets a test compare a whole sequence at once. The tests cover load outcomes, showing and
 * closing, rewards, destruction and misbehaving listeners.
 */
#include "platform/advertising.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct Heard {
  std::vector<std::string> events;
  // The callbacks hold a pointer to this object, so it must stay in place for as long as an ad may
  // still report to it. Loading successfully leaves no entry here; tests ask isLoaded for that.
  AdListener listener() {
    return {[this](const AdError& e) { events.push_back("failed " + std::to_string(e.code)); },
            [this] { events.push_back("closed"); },
            [this](const Reward& r) { events.push_back("reward " + r.type); }};
  }
};

TEST(SimulatedAdNetwork, LoadEndsAfterLatencyOnAPoll) {
  // The settings are positional: latency in seconds, whether ads fill, whether loads fail, and
  // whether they hang.
  SimulatedAdNetwork ads({0.5, true, false, false});
  Heard heard;
  AdId ad = ads.create(AdFormat::Interstitial, std::string(testUnitId(AdFormat::Interstitial)), heard.listener(),
                       BannerPosition::Bottom);

  // Sets the network's time before the load, so the latency runs from 10.0 and the load is due at
  // 10.5, not at 0.5.
  ads.poll(10.0);
  ads.load(ad, {});
  ads.poll(10.49);
  bool early = ads.isLoaded(ad);
  ads.poll(10.5);

  EXPECT_FALSE(early);
  EXPECT_TRUE(ads.isLoaded(ad));
  EXPECT_TRUE(heard.events.empty());
}

TEST(SimulatedAdNetwork, LoadOutcomesAsTable) {
  struct Case {
    const char* name;
    AdNetworkSettings settings;
    std::string unit;
    bool loaded;
    std::vector<std::string> events;
  };
  // Error codes tell the causes apart: 3 for no fill, 0 for a network failure, 1 for an empty
  // unit. A hang reports nothing at all.
  const Case cases[] = {
      {"fill", {0, true, false, false}, "u", true, {}},
      {"no fill", {0, false, false, false}, "u", false, {"failed 3"}},
      {"failure", {0, true, true, false}, "u", false, {"failed 0"}},
      {"empty unit", {0, true, false, false}, "", false, {"failed 1"}},
      {"hang", {0, true, false, true}, "u", false, {}},
  };
  for (const Case& c : cases) {
    SimulatedAdNetwork ads(c.settings);
    Heard heard;
    AdId ad = ads.create(AdFormat::Rewarded, c.unit, heard.listener(), BannerPosition::Bottom);

    ads.load(ad, {});
    ads.poll(0);
    // A far later poll shows that a hung load never ends and that a finished one does not report
    // twice.
    ads.poll(1000);

    EXPECT_EQ(ads.isLoaded(ad), c.loaded) << c.name;
    EXPECT_EQ(heard.events, c.events) << c.name;
  }
}

// Planned outcomes go to loads one each, oldest first; then the settings hold again.
TEST(SimulatedAdNetwork, PlannedOutcomesEndTheNextLoadsAndEveryEventIsObservedInOrder) {
  SimulatedAdNetwork ads({0, true, false, false});
  std::vector<std::string> seen;
  ads.setObserver([&](const SimulatedAdNetwork::Observed& e) {
    seen.push_back(e.event + " #" + std::to_string(e.id) + (e.detail.empty() ? "" : " " + e.detail));
  });
  Heard heard;
  // Two plans for four loads: the first gets NoFill, the second Fail, and the third and fourth
  // fall back to the settings, which fill.
  ads.planNextLoad(SimulatedAdNetwork::Outcome::NoFill);
  ads.planNextLoad(SimulatedAdNetwork::Outcome::Fail);
  std::vector<AdId> ids;
  for (int i = 0; i < 4; ++i) {
    ids.push_back(ads.create(AdFormat::Rewarded, "unit", heard.listener(), BannerPosition::Bottom));
    ads.load(ids.back(), {});
  }
  // Goes to the fifth load, because a plan is taken when load is called. Were it taken at the
  // poll, ad 3 would hang instead.
  ads.planNextLoad(SimulatedAdNetwork::Outcome::Hang);
  AdId hung = ads.create(AdFormat::Interstitial, "unit", heard.listener(), BannerPosition::Bottom);
  ads.load(hung, {});

  ads.poll(1);
  ads.show(ids[2]);
  ads.userEarnedReward(ids[2], {"star", 2});
  ads.userClosed(ids[2]);
  ads.poll(2);
  ads.poll(1000);

  // Both loaded entries come before the failures, although ads 1 and 2 were requested first. The
  // hung ad appears only as a request.
  EXPECT_EQ(seen, (std::vector<std::string>{"request #1", "request #2", "request #3", "request #4", "request #5",
                                            "loaded #3", "loaded #4", "failed #1 No fill",
                                            "failed #2 Internal error: the simulated network failed", "shown #3",
                                            "rewarded #3 star", "closed #3"}));
  EXPECT_FALSE(ads.isLoaded(hung));
  EXPECT_EQ(heard.events, (std::vector<std::string>{"failed 3", "failed 0", "reward star", "closed"}));
}

TEST(SimulatedAdNetwork, ShownAdClosesOnceAndRewardsOnlyWhileShown) {
  SimulatedAdNetwork ads({0, true, false, false});
  Heard heard;
  AdId ad = ads.create(AdFormat::Rewarded, "u", heard.listener(), BannerPosition::Bottom);
  ads.load(ad, {});
  ads.poll(0);

  ads.show(ad);
  bool visibleWhileShown = ads.visible().size() == 1;
  ads.userEarnedReward(ad);
  ads.userClosed(ad);
  // Closing again and rewarding after the close must add nothing to the events. The reward without
  // arguments arrives as "star".
  ads.userClosed(ad);
  ads.userEarnedReward(ad);
  ads.poll(1);

  EXPECT_TRUE(visibleWhileShown);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"reward star", "closed"}));
  EXPECT_FALSE(ads.isLoaded(ad));
  EXPECT_TRUE(ads.visible().empty());
}

TEST(SimulatedAdNetwork, ARewardedAdPaysOnceAfterItsTimeOnScreenOnTheNextPoll) {
  struct Case {
    const char* name;
    AdFormat format;
    double closeAfter;  // seconds after show; past the end: never closed
    std::vector<std::string> events;
    double rewardHeardAfter;  // seconds after show; ignored without a reward
  };
  // Taken from the class so that the table follows a change. The loop needs it to be a multiple of
  // 0.5 and to fall well within ten seconds.
  const double due = SimulatedAdNetwork::kRewardAfter;
  const Case cases[] = {
      {"watched to the end", AdFormat::Rewarded, 100, {"reward star"}, due + 0.5},
      {"closed before its time", AdFormat::Rewarded, due - 0.5, {"closed"}, 0},
      {"closed after its time", AdFormat::Rewarded, due + 2, {"reward star", "closed"}, due + 0.5},
      {"an interstitial", AdFormat::Interstitial, 100, {}, 0},
  };
  for (const Case& c : cases) {
    SimulatedAdNetwork ads({0, true, false, false});
    Heard heard;
    double now = 10, heardAt = -1;
    AdListener listener = heard.listener();
    auto onReward = listener.onEarnedReward;
    // Wraps the recording callback to note the time of the poll that delivers the reward; it has
    // to be in place before create receives the listener.
    listener.onEarnedReward = [&](const Reward& r) {
      heardAt = now;
      onReward(r);
    };
    AdId ad = ads.create(c.format, "u", listener, BannerPosition::Bottom);
    ads.load(ad, {});
    ads.poll(now);
    ads.show(ad);

    // Steps of 0.5 are exact in binary, so comparing t with closeAfter by == works. A closeAfter
    // of 100 is never reached, which leaves the ad open.
    for (double t = 0.5; t <= 10; t += 0.5) {
      now = 10 + t;
      // Closing comes before the poll of the same moment. Half a second before the due time this
      // forfeits the reward; the table's due + 0.5 means the reward is heard one poll after it
      // falls due.
      if (t == c.closeAfter) ads.userClosed(ad);
      ads.poll(now);
    }

    EXPECT_EQ(heard.events, c.events) << c.name;
    if (!c.events.empty() && c.events[0] == "reward star") {
      EXPECT_DOUBLE_EQ(heardAt - 10, c.rewardHeardAfter) << c.name;
    }
  }
}

TEST(SimulatedAdNetwork, BannerIsVisibleOnceLoadedUntilHidden) {
  SimulatedAdNetwork ads({0, true, false, false});
  AdId banner = ads.create(AdFormat::Banner, "u", {}, BannerPosition::Top);
  ads.load(banner, {});
  ads.poll(0);

  // A banner needs no show call: loading alone puts it on screen, and show only brings it back
  // after hide.
  bool visibleLoaded = ads.visible().size() == 1;
  ads.hide(banner);
  bool visibleHidden = !ads.visible().empty();
  ads.show(banner);

  EXPECT_TRUE(visibleLoaded);
  EXPECT_FALSE(visibleHidden);
  ASSERT_EQ(ads.visible().size(), 1u);
  EXPECT_EQ(ads.visible()[0].position, BannerPosition::Top);
}

TEST(SimulatedAdNetwork, DestroyedAdDeliversNothingAndIsForgotten) {
  SimulatedAdNetwork ads({0, false, false, false});
  Heard heard;
  AdId ad = ads.create(AdFormat::Interstitial, "u", heard.listener(), BannerPosition::Bottom);
  ads.load(ad, {});
  ads.poll(0);
  // This second ad is never loaded; it is there to prove that destroying the first leaves others
  // alive.
  ads.create(AdFormat::Interstitial, "v", heard.listener(), BannerPosition::Bottom);

  ads.destroy(ad);
  ads.poll(1);
  // Showing a destroyed id must pass without an event, so the only entry is the failure delivered
  // before destroy.
  ads.show(ad);

  EXPECT_EQ(heard.events, (std::vector<std::string>{"failed 3"}));
  EXPECT_FALSE(ads.exists(ad));
  EXPECT_EQ(ads.liveAds(), 1u);
}

TEST(SimulatedAdNetwork, ListenerMayReplaceItsAdDuringDelivery) {
  SimulatedAdNetwork ads({0, false, false, false});
  AdId current = kNoAd;
  int failures = 0;
  AdListener listener;
  listener.onFailedToLoad = [&](const AdError&) {
    ++failures;
    // Destroys the ad whose callback is running, then creates another, so the network's collection
    // changes in the middle of a delivery. The replacement is not loaded and has no callbacks.
    ads.destroy(current);
    current = ads.create(AdFormat::Banner, "u", {}, BannerPosition::Bottom);
  };
  current = ads.create(AdFormat::Banner, "u", listener, BannerPosition::Bottom);
  ads.load(current, {});

  ads.poll(0);
  // A second poll catches a failure that was delivered but not removed.
  ads.poll(1);

  EXPECT_EQ(failures, 1);
  EXPECT_EQ(ads.liveAds(), 1u);
}

TEST(SimulatedAdNetwork, ConfigurationAndInitialisation) {
  SimulatedAdNetwork ads;
  bool completed = false;

  ads.initialize([&] { completed = true; });
  // Saved before the poll, since completion may only arrive there and never inside initialize
  // itself.
  bool completedAtOnce = completed;
  // Read before any configuration: the default is child-directed until a caller says otherwise.
  bool childDirectedWhenUnset = ads.childDirected();
  ads.setRequestConfiguration({{"device-1"}, false});
  ads.poll(0);

  EXPECT_FALSE(completedAtOnce);
  EXPECT_TRUE(completed);
  EXPECT_TRUE(ads.initialized());
  EXPECT_TRUE(childDirectedWhenUnset);
  EXPECT_FALSE(ads.childDirected());
  EXPECT_EQ(ads.calls(), (std::vector<std::string>{"initialize", "configure test-device=device-1 child-directed=false"}));
}

TEST(SimulatedAdNetwork, ThrowingListenerEndsOnlyItsOwnCallback) {
  SimulatedAdNetwork ads({0, false, false, false});
  int second = 0;
  AdListener throwing;
  throwing.onFailedToLoad = [](const AdError&) { throw std::runtime_error("boom"); };
  AdListener counting;
  counting.onFailedToLoad = [&](const AdError&) { ++second; };
  AdId a = ads.create(AdFormat::Banner, "u", throwing, BannerPosition::Bottom);
  AdId b = ads.create(AdFormat::Banner, "u", counting, BannerPosition::Bottom);
  // The throwing ad is loaded first, so its exception would cut off the second ad's callback if
  // poll let it through.
  ads.load(a, {});
  ads.load(b, {});

  EXPECT_NO_THROW(ads.poll(0));
  EXPECT_EQ(second, 1);
}

TEST(SimulatedAdNetwork, PublishedTestUnitsDifferPerFormat) {
  // The simulated network fills even a unit called "u", so an id mixed up between formats would
  // not stand out in the tests above.
  EXPECT_NE(testUnitId(AdFormat::Banner), testUnitId(AdFormat::Interstitial));
  EXPECT_NE(testUnitId(AdFormat::Interstitial), testUnitId(AdFormat::Rewarded));
  EXPECT_FALSE(testUnitId(AdFormat::Banner).empty());
}

}  // namespace
}  // namespace platform
