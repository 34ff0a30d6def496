#include "platform/services.h"

#include <gtest/gtest.h>

#include "harness/harness.h"

namespace platform {
namespace {

// The test's own data folder, removed when it ends.
struct DataFolder {
  std::filesystem::path path = harness::makeTempFolder("playnest-services");
  ~DataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

TEST(Services, TestSetIsInstalledAndPolledTogether) {
  DataFolder data;
  Settings settings = testSettings(data.path);
  settings.intentExtras["sceneToOpen"] = "PlayZoneScene";
  TestServices t = installTestServices(settings);
  AdId ad = t.ads.create(AdFormat::Interstitial, "u", {}, BannerPosition::Bottom);
  t.ads.load(ad, {});
  auto request = t.review.createClient()->requestReviewFlow();
  int tokens = 0;
  services().push.subscribeTokenReceived([&](PushMessaging&, const TokenReceivedEvent&) { ++tokens; });
  services().push.postToken("t");

  services().poll(12.5);

  EXPECT_EQ(&services(), &t.all);
  EXPECT_DOUBLE_EQ(services().now(), 12.5);
  EXPECT_TRUE(t.ads.isLoaded(ad));
  EXPECT_TRUE(request.isDone());
  EXPECT_EQ(tokens, 1);
  EXPECT_TRUE(services().settings.developmentEnvironment);
  EXPECT_EQ(services().intent.getStringExtra("sceneToOpen").value_or(""), "PlayZoneScene");
  EXPECT_FALSE(services().intent.getStringExtra("other").has_value());
}

TEST(Services, RecordingPartsAreTheInstalledOnes) {
  DataFolder data;
  TestServices t = installTestServices(testSettings(data.path));

  services().analytics->customEvent("Openmail1");
  services().links->open("mailto:hello@playnest.example");

  EXPECT_EQ(t.analytics.events(), (std::vector<std::string>{"Openmail1"}));
  EXPECT_EQ(t.links.opened(), (std::vector<std::string>{"mailto:hello@playnest.example"}));
}

TEST(Services, OfflineSettingReachesNetworkAndHttp) {
  DataFolder data;
  Settings settings = testSettings(data.path);
  settings.offline = true;
  auto desktop = makeDesktopServices(settings);

  auto request = desktop->http->getText("https://content.playnest.example/1Game/Test.txt");

  EXPECT_FALSE(desktop->network.reachable());
  ASSERT_TRUE(request.isDone());
  EXPECT_EQ(request.result().error, "network not reachable");
}

TEST(Services, DisplayRecordsBusyAndFullScreen) {
  Display display;

  display.setBusyIndicatorStyle(BusyStyle::Large);
  display.startBusyIndicator();
  display.setFullScreen(false);

  EXPECT_TRUE(display.busy());
  EXPECT_EQ(display.busyStyle(), BusyStyle::Large);
  // The record keeps call order, so it also shows the style being set before the start.
  EXPECT_EQ(display.calls(), (std::vector<std::string>{"busy style large", "busy start", "full screen off"}));
}

}  // namespace
}  // namespace platform
