#include "platform/desktop_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/guarded_review.h"
#include "platform/services.h"

namespace platform {
namespace {

// The folder name is the same on each run, so whatever an earlier run left is removed first.
std::filesystem::path freshFolder(const char* name) {
  auto p = std::filesystem::temp_directory_path() / ("playnest-desktop-services-" + std::string(name));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p;
}

TEST(UnfilledAdNetwork, EveryLoadFailsAsNoFillOnTheNextPollAndNothingIsEverLoaded) {
  UnfilledAdNetwork ads;
  std::vector<int> codes;
  bool initialized = false;
  ads.initialize([&] { initialized = true; });
  // The first of the three handlers in the listener is the one for a failed load; the other two
  // stay empty.
  AdId a = ads.create(AdFormat::Interstitial, "u", {[&](const AdError& e) { codes.push_back(e.code); }, {}, {}});
  AdId b = ads.create(AdFormat::Banner, "u", {[&](const AdError& e) { codes.push_back(e.code); }, {}, {}});
  AdId gone = ads.create(AdFormat::Rewarded, "u", {[&](const AdError& e) { codes.push_back(e.code); }, {}, {}});

  ads.load(a, {});
  ads.load(b, {});
  ads.load(gone, {});
  // Destroyed between load and poll: its waiting failure must be dropped, which is why two codes
  // are expected from three loads.
  ads.destroy(gone);
  std::vector<int> beforePoll = codes;
  ads.poll(1);
  // Showing an ad that did not load must do no harm and add no failure code.
  ads.show(a);

  EXPECT_TRUE(initialized);
  EXPECT_TRUE(beforePoll.empty()) << "a failure arrives from poll, as a phone network's does";
  EXPECT_EQ(codes, (std::vector<int>{UnfilledAdNetwork::kErrorNoFill, UnfilledAdNetwork::kErrorNoFill}));
  EXPECT_FALSE(ads.isLoaded(a));
  EXPECT_FALSE(ads.isLoaded(b));
  // A failed load does not end an ad: a and b still count until they are destroyed.
  EXPECT_EQ(ads.liveAds(), 2u);
}

TEST(UnfilledAdNetwork, AFailureHandlerMayReloadAndTheReloadFailsOnTheNextPoll) {
  UnfilledAdNetwork ads;
  int failures = 0;
  // Declared before create because the handler captures it by reference. The handler runs only
  // from poll, when the id has long been assigned.
  AdId a = 0;
  a = ads.create(AdFormat::Interstitial, "u", {[&](const AdError&) {
                   ++failures;
                   ads.load(a, {});
                 },
                                              {},
                                              {}});
  ads.load(a, {});

  // One load above and one from each of the two failures make 3 loads. A reload made during a poll
  // has to wait for the next one; if the same poll served it, the handler would reload again and
  // the poll would never end.
  ads.poll(1);
  ads.poll(2);

  EXPECT_EQ(failures, 2);
  EXPECT_EQ(ads.loads(), 3);
}

// The desktop never has ads: each format says "No fill" once, and its later
// failures (one every reload, every 30 s) carry no text for the log.
TEST(UnfilledAdNetwork, EachFormatSaysNoFillOnlyOnItsFirstFailure) {
  UnfilledAdNetwork ads;
  std::vector<std::string> said;
  auto listener = [&] { return AdListener{[&](const AdError& e) { said.push_back(e.message); }, {}, {}}; };
  for (int round = 0; round < 3; ++round) {
    for (AdFormat f : {AdFormat::Rewarded, AdFormat::Interstitial}) {
      // A new ad each round shows that the first failure is remembered per format and not per ad.
      // Three rounds of two formats give six failures, and only the first two carry text.
      AdId ad = ads.create(f, "u", listener());
      ads.load(ad, {});
    }
    ads.poll(round);
  }
  EXPECT_EQ(said, (std::vector<std::string>{"No fill", "No fill", "", "", "", ""}));
}

TEST(UnavailableReview, EveryRequestEndsAtOnceAsUnavailableWithoutATicket) {
  UnavailableReview review;

  auto request = review.createClient()->requestReviewFlow();

  // Unlike the ads above, this is finished without a poll, so a caller cannot be left waiting for
  // an answer that will not come.
  ASSERT_TRUE(request.isDone());
  EXPECT_EQ(request.result().error, ReviewErrorCode::ServiceUnavailable);
  EXPECT_FALSE(request.result().ticket.has_value());
  EXPECT_EQ(review.requests(), 1);
  EXPECT_EQ(review.launches(), 0);
}

TEST(DesktopServices, TheDesktopDefaultsAreUnfilledAndUnavailableAndTheSettingBringsTheSimulatedOnes) {
  Settings settings = testSettings(freshFolder("kinds"));
  auto plain = makeDesktopServices(settings);
  settings.simulatedServices = true;
  auto simulated = makeDesktopServices(settings);

  // dynamic_cast gives null when the object is of another class, so these lines show which
  // implementation was chosen. The simulated review comes wrapped in the guard.
  EXPECT_NE(dynamic_cast<UnfilledAdNetwork*>(plain->ads.get()), nullptr);
  EXPECT_NE(dynamic_cast<UnavailableReview*>(plain->review.get()), nullptr);
  EXPECT_NE(dynamic_cast<SimulatedAdNetwork*>(simulated->ads.get()), nullptr);
  EXPECT_NE(dynamic_cast<GuardedReview*>(simulated->review.get()), nullptr);
}

TEST(DesktopServices, WithOutsideLinksOffNoAddressLeavesTheProgram) {
  Settings settings = testSettings(freshFolder("kiosk"));
  settings.outsideLinksOff = true;
  // An opener is set as well, to show that switching links off wins over it.
  settings.linkOpener = "/bin/false-opener-that-must-not-run";
  auto s = makeDesktopServices(settings);

  EXPECT_FALSE(s->links->open("https://playnest.example/social"));
  EXPECT_NE(dynamic_cast<NoLinkOpener*>(s->links.get()), nullptr);
}

TEST(DesktopServices, SimulatedServicesComeFromAFlagOrTheEnvironment) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* variable;
    bool expected;
  };
  const Case cases[] = {
      {"nothing", {}, nullptr, false},
      {"flag", {"--simulated-services"}, nullptr, true},
      {"variable on", {}, "1", true},
      {"variable off", {}, "0", false},
  };
  for (const Case& c : cases) {
    Settings s = testSettings("/example/data");  // only flags are read here
    // The lookup is passed in as a function, so the test does not touch the environment of its own
    // process. A null answer means the variable is not set.
    s.applyEnvironment([&](const char* name) -> const char* {
      return std::string(name) == "PLAYNEST_SIMULATED_SERVICES" ? c.variable : nullptr;
    });
    auto rest = s.applyArguments(c.args);

    EXPECT_EQ(s.simulatedServices, c.expected) << c.name;
    // A flag that was understood is taken out of the arguments handed back.
    EXPECT_TRUE(rest.empty()) << c.name;
  }
}

// clock_ is the time of day in seconds that the interval is measured with; poll_ is the separate
// time given to poll and only needs to grow. Each make() builds a new guard on the same pace file,
// so a second call behaves like the next run of the program.
class GuardedReviewTest : public testing::Test {
 protected:
  std::unique_ptr<GuardedReview> make() {
    return std::make_unique<GuardedReview>(std::make_unique<SimulatedReview>(ReviewSettings{0, ReviewErrorCode::NoError}),
                                           folder_ / kReviewPaceFile, [this] { return clock_; });
  }
  // One prompt as the review component runs it: request, then launch with the ticket.
  std::optional<Pending<ReviewLaunchResult>> prompt(GuardedReview& r) {
    auto client = r.createClient();
    auto request = client->requestReviewFlow();
    r.poll(++poll_);
    // An empty result means the guard did not let the prompt happen. The ticket may be read only
    // after this check, since a refused request has none.
    if (!request.isDone() || request.result().error != ReviewErrorCode::NoError) return std::nullopt;
    return client->launchReviewFlow(*request.result().ticket);
  }

  // Named after the running test, so no test finds the pace file of another.
  std::filesystem::path folder_ = freshFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
  double clock_ = 1.7e9;
  double poll_ = 0;
};

TEST_F(GuardedReviewTest, TheDialogWaitsForTheGateAndOpensOnlyWhenItIsPassed) {
  auto review = make();

  auto launch = prompt(*review);
  ASSERT_TRUE(launch.has_value());
  review->poll(++poll_);
  bool dialogBeforeGate = review->dialog().dialogOpen();
  bool wanted = review->gateWanted();
  // The answer is only noted here; the dialog is looked for after the next poll.
  review->gateAnswered(true);
  review->poll(++poll_);
  bool dialogAfterGate = review->dialog().dialogOpen();
  review->dialog().dismissDialog();
  review->poll(++poll_);

  EXPECT_FALSE(dialogBeforeGate);
  EXPECT_TRUE(wanted);
  EXPECT_TRUE(dialogAfterGate);
  EXPECT_FALSE(review->gateWanted());
  ASSERT_TRUE(launch->isDone());
  EXPECT_TRUE(launch->result().dialogShown);
}

TEST_F(GuardedReviewTest, AGateNotPassedEndsTheLaunchWithoutADialog) {
  auto review = make();

  auto launch = prompt(*review);
  ASSERT_TRUE(launch.has_value());
  review->gateAnswered(false);
  review->poll(++poll_);

  // The launch must still finish. A caller waiting for it would otherwise hang on a gate that was
  // turned down.
  ASSERT_TRUE(launch->isDone());
  EXPECT_FALSE(launch->result().dialogShown);
  EXPECT_FALSE(review->dialog().dialogOpen());
  EXPECT_EQ(review->dialog().launches(), 0);
}

TEST_F(GuardedReviewTest, NotAskedAgainWithinItsIntervalEvenByTheNextRun) {
  struct Case {
    const char* name;
    double later;
    bool freshRun;
    bool asked;
  };
  const Case cases[] = {
      {"a minute later", 60, false, false},
      {"a day later, next run", 24 * 3600, true, false},
      {"just inside the interval, next run", GuardedReview::kInterval - 1, true, false},
      {"after the interval, next run", GuardedReview::kInterval + 1, true, true},
      {"after the interval, same run", GuardedReview::kInterval + 1, false, true},
  };
  for (const Case& c : cases) {
    // The pace file of the row before would make this row's first prompt come too early.
    std::filesystem::remove_all(folder_);
    clock_ = 1.7e9;
    auto review = make();
    ASSERT_TRUE(prompt(*review).has_value()) << c.name;
    // Turned down at the gate, so no dialog was seen. The prompt still counts as asked, and the
    // interval runs from it.
    review->gateAnswered(false);

    clock_ += c.later;
    // The new guard knows nothing but what the file says, so these rows prove that the time was
    // written down and read back.
    if (c.freshRun) review = make();
    bool asked = prompt(*review).has_value();

    EXPECT_EQ(asked, c.asked) << c.name;
  }
}

// The pace file used to be written through "<file>.tmp" with the link followed.
TEST_F(GuardedReviewTest, ALinkPlantedBesideThePaceFileIsNeverFollowed) {
  std::filesystem::create_directories(folder_);
  std::filesystem::path outside = freshFolder("ReviewOutside") / "precious.txt";
  std::ofstream(outside) << "precious";
  // The link has the name that was once used for the temporary file. Writing through it would
  // replace the text of the file outside.
  std::filesystem::create_symlink(outside, folder_ / (std::string(kReviewPaceFile) + ".tmp"));
  auto review = make();

  ASSERT_TRUE(prompt(*review).has_value());

  std::ifstream in(outside);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "precious");
  // The time must also have been saved in spite of the link; a write that was simply given up
  // would leave nothing to read.
  EXPECT_EQ(make()->lastAsked(), clock_);
}

TEST_F(GuardedReviewTest, ADamagedPaceFileCountsAsNeverAsked) {
  std::filesystem::create_directories(folder_);
  std::ofstream(folder_ / kReviewPaceFile) << "not a number";

  auto review = make();

  // Unreadable content is treated like no file, so damage leads to one prompt too early at worst
  // and does not block prompts for good.
  EXPECT_FALSE(review->lastAsked().has_value());
  EXPECT_TRUE(prompt(*review).has_value());
}

}  // namespace
}  // namespace platform
