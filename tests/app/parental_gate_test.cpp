/*
 * Exercises the sum that stands between a child and the hub's outside links, on the shipped hub
 * scene. Tapping a link opens a panel with an addition; digits fill the entry and OK checks it,
 * and only a right answer runs the link's operation, which then counts and opens the address.
 * Three wrong answers lock the gate for a minute, and the gates of one run can share that lock.
 * Most tests tap the panel as a user would, reading the sum from its text; the lock's timing and
 * the odds of random taps are tested on the lock object directly.
 */
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "app/gate_lock.h"
#include "app/parental_gate.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/services.h"
#include "cli_fixture.h"

namespace {

class ParentalGateInHub : public testing::Test {
 protected:
  void SetUp() override {
    // Services must be in place before the hub loads. They need the harness's data folder, which
    // is why ts_ is filled here and not where it is declared.
    ts_.emplace(platform::installTestServices(platform::testSettings(h_.dataFolder())));
    h_.loadScene("MenuScene");
    gate_ = h_->find("Hub")->getComponent<app::ParentalGate>();
    ASSERT_NE(gate_, nullptr);
  }

  void tap(const std::string& path) {
    engine::SceneObject* o = h_->find(path);
    ASSERT_NE(o, nullptr) << path;
    engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
    h_.tapScreen({r.x + r.width / 2, r.y + r.height / 2});
  }
  void type(int number) {
    // shownAnswer gives -1 when no sum is showing, and there is no key for a minus sign. A failed
    // assertion leaves only this helper; the calling test goes on.
    ASSERT_GE(number, 0) << "no sum shown: " << question();
    for (char d : std::to_string(number)) tap("Canvas/Gate/Card/Key" + std::string(1, d));
    tap("Canvas/Gate/Card/OK");
  }
  bool panelShown() { return h_->find("Canvas/Gate")->activeInHierarchy(); }
  std::string entry() { return h_->find("Canvas/Gate/Card/Entry")->getComponent<engine::Text>()->text; }
  std::string question() { return h_->find("Canvas/Gate/Card/Question")->getComponent<engine::Text>()->text; }
  // What a grown-up works out from the sum on the panel; -1 when none is shown.
  int shownAnswer() {
    std::smatch m;
    const std::string q = question();
    // Finds the sum anywhere in the text: "1200 + 345?" gives 1545. The text shown during a
    // lock-out has no such sum.
    static const std::regex sum(R"((\d+) \+ (\d+)\?)");
    if (!std::regex_search(q, m, sum)) return -1;
    return std::stoi(m[1]) + std::stoi(m[2]);
  }

  harness::Harness h_{clitest::bundledConfig()};
  std::optional<platform::TestServices> ts_;
  // Belongs to the loaded scene, so it must not be used once the hub has been loaded again.
  app::ParentalGate* gate_ = nullptr;
};

TEST_F(ParentalGateInHub, EachOutsideLinkWaitsForTheRightSumThenCountsAndOpens) {
  const platform::Settings& s = ts_->all.settings;
  struct Case {
    const char* button;
    std::string event;
    std::string address;
  };
  // The mail icon reports Openandroid and the apps icon Openmail, following the keys of the
  // operations behind them.
  const Case cases[] = {
      {"Canvas/Photos", "Openinstagram1", s.socialPageAddress},
      {"Canvas/Videos", "Openyoutube1", s.videoChannelAddress},
      {"Canvas/Mail", "Openandroid1", s.contactAddress},
      {"Canvas/Apps", "Openmail1", s.storePageAddress},
  };
  for (const auto& c : cases) {
    // One hub serves all four links. Events are cleared for each, but opened links pile up, so
    // those are compared with the number before.
    ts_->analytics.clear();
    std::size_t linksBefore = ts_->links.opened().size();

    tap(c.button);

    EXPECT_TRUE(panelShown()) << c.button;
    EXPECT_TRUE(ts_->analytics.events().empty()) << c.button << ": counted before the grown-up answered";
    EXPECT_EQ(ts_->links.opened().size(), linksBefore) << c.button;

    type(shownAnswer());

    EXPECT_FALSE(panelShown()) << c.button;
    EXPECT_EQ(ts_->analytics.events(), std::vector<std::string>{c.event}) << c.button;
    ASSERT_EQ(ts_->links.opened().size(), linksBefore + 1) << c.button;
    EXPECT_EQ(ts_->links.opened().back(), c.address) << c.button;
  }
}

TEST_F(ParentalGateInHub, AWrongAnswerAsksANewSumAndOpensNothing) {
  tap("Canvas/Photos");
  const std::string first = std::to_string(shownAnswer());
  EXPECT_EQ(entry(), "_ _ _ _");
  // The digit positions used below rely on a four-digit sum.
  ASSERT_EQ(first.size(), 4u);

  tap("Canvas/Gate/Card/Key" + first.substr(0, 1));
  tap("Canvas/Gate/Card/Key" + first.substr(1, 1));
  EXPECT_EQ(entry(), first.substr(0, 1) + " " + first.substr(1, 1) + " _ _");
  for (char d : first.substr(2, 1)) tap("Canvas/Gate/Card/Key" + std::string(1, d));
  // The last digit is moved up by one, with 9 going to 0, so the entry keeps four digits and just
  // one is wrong: 2479 is typed as 2470.
  tap("Canvas/Gate/Card/Key" + std::to_string((first[3] - '0' + 1) % 10));
  tap("Canvas/Gate/Card/OK");

  EXPECT_TRUE(panelShown());
  EXPECT_EQ(entry(), "_ _ _ _");
  EXPECT_TRUE(ts_->analytics.events().empty());
  EXPECT_TRUE(ts_->links.opened().empty());
  // The range also proves that a sum is showing again, as shownAnswer would otherwise give -1.
  EXPECT_GE(shownAnswer(), 1000);
  EXPECT_LE(shownAnswer(), 9999);
}

TEST_F(ParentalGateInHub, TheRightDigitsWithoutOkOpenNothing) {
  tap("Canvas/Photos");
  for (char d : std::to_string(shownAnswer())) tap("Canvas/Gate/Card/Key" + std::string(1, d));
  // Leaves time for anything that might confirm by itself after the fourth digit.
  h_.step(1);

  EXPECT_TRUE(panelShown());
  EXPECT_TRUE(ts_->links.opened().empty());
}

TEST_F(ParentalGateInHub, ThreeWrongAnswersCloseItForAMinute) {
  tap("Canvas/Photos");
  // The sum changes after each wrong answer, so it is read anew every time.
  for (int i = 0; i < 3; ++i) type(shownAnswer() + 1);
  const std::string locked = question();
  for (const char* key : {"Key1", "Key2", "Key3", "OK"}) tap(std::string("Canvas/Gate/Card/") + key);
  const std::string entryWhileLocked = entry();

  // Half a minute in, closing and reopening must not lift the lock. Another 31 s makes 61, past
  // the minute, and reopening then shows a sum again.
  h_.step(30);
  tap("Canvas/Gate/Card/Close");
  tap("Canvas/Photos");
  const std::string lockedAfterReopening = question();
  h_.step(31);
  tap("Canvas/Gate/Card/Close");
  tap("Canvas/Photos");
  type(shownAnswer());

  EXPECT_NE(locked.find("closed for a minute"), std::string::npos) << locked;
  EXPECT_EQ(entryWhileLocked, "_ _ _ _");
  EXPECT_NE(lockedAfterReopening.find("closed for a minute"), std::string::npos) << lockedAfterReopening;
  EXPECT_EQ(ts_->links.opened(), std::vector<std::string>{ts_->all.settings.socialPageAddress});
}

// The lock-out is the program run's: leaving the hub and coming back, which
// makes its gate anew, gives no fresh tries, nor does a count begun before.
TEST_F(ParentalGateInHub, TheLockOutOutlivesLeavingTheHub) {
  tap("Canvas/Photos");
  for (int i = 0; i < 2; ++i) type(shownAnswer() + 1);
  // Read now, because gate_ points into the hub that the next load replaces.
  const auto firstHub = gate_->object().serial();
  h_.loadScene("MenuScene");
  h_.frame();
  ASSERT_NE(h_->find("Hub")->serial(), firstHub) << "a fresh gate";

  tap("Canvas/Photos");
  // Only one wrong answer in this hub, yet it is the third of the run and must lock.
  type(shownAnswer() + 1);
  const std::string afterThird = question();
  h_.loadScene("MenuScene");
  h_.frame();
  tap("Canvas/Photos");
  const std::string afterComingBack = question();
  for (const char* key : {"Key1", "Key2", "Key3", "Key4", "OK"}) tap(std::string("Canvas/Gate/Card/") + key);

  EXPECT_NE(afterThird.find("closed for a minute"), std::string::npos) << afterThird;
  EXPECT_NE(afterComingBack.find("closed for a minute"), std::string::npos) << afterComingBack;
  EXPECT_TRUE(ts_->links.opened().empty());
}

// Every gate of a run (the hub's, the gallery's, the grown-ups' panel)
// counts into the one lock-out.
TEST(GateLock, GatesSharingTheRunsLockOutCountTogether) {
  auto shared = std::make_shared<app::GateLockOut>();
  app::GateLock hub(1, shared), panel(2, shared), own(3);

  // Confirming with nothing typed counts as a wrong answer, so no digits are needed here.
  hub.confirm(0);
  panel.confirm(1);
  own.confirm(2);
  const auto third = hub.confirm(3);

  EXPECT_EQ(third, app::GateLock::Outcome::Locked);
  EXPECT_TRUE(panel.locked(4));
  // The third wrong answer came at 3, so the lock runs to 3 + 60 = 63, and at 63 itself it is open
  // again.
  EXPECT_TRUE(panel.locked(62.9));
  EXPECT_FALSE(panel.locked(63));
  EXPECT_FALSE(own.locked(4)) << "a gate of its own keeps its own count";
}

// A child mashing the panel: taps fall anywhere on the card, four a second,
// 200 of them per try; a Close tap is followed at once by the link again (a
// new sum). The keys are where the hub scene puts them.
TEST_F(ParentalGateInHub, SeededRandomTapsAlmostNeverOpenIt) {
  tap("Canvas/Photos");
  struct Key {
    engine::Rect r;
    int digit;  // -1 OK, -2 Close
  };
  std::vector<Key> keys;
  auto rectOf = [&](const std::string& path) {
    return h_->find(path)->getComponent<engine::RectTransform>()->screenRect();
  };
  // Places are read once from the real scene; the taps then go straight to a lock object, as two
  // million taps through the interface are not needed to test the odds.
  for (int d = 0; d <= 9; ++d) keys.push_back({rectOf("Canvas/Gate/Card/Key" + std::to_string(d)), d});
  keys.push_back({rectOf("Canvas/Gate/Card/OK"), -1});
  keys.push_back({rectOf("Canvas/Gate/Card/Close"), -2});
  const engine::Rect card = rectOf("Canvas/Gate/Card");

  constexpr int kTries = 10000, kTaps = 200;
  int opened = 0;
  long keyTaps = 0;
  for (int t = 0; t < kTries; ++t) {
    // Both the taps and the lock get their numbers from t, so tries differ from each other but
    // repeat from run to run.
    std::mt19937 taps(static_cast<unsigned>(t) + 1);
    // A new lock with its own count for each try, so that one try's lock-out does not carry over
    // to the next.
    app::GateLock lock(static_cast<unsigned>(t) * 7919u + 3u);
    std::uniform_real_distribution<float> x(card.x, card.x + card.width), y(card.y, card.y + card.height);
    for (int i = 0; i < kTaps; ++i) {
      // The last of the 200 taps falls at 49.75 s, so a one-minute lock begun during a try lasts
      // to its end.
      const double now = i * 0.25;
      const float px = x(taps), py = y(taps);
      for (const Key& k : keys) {
        // Left and lower bounds belong to the key, the far ones do not, so a point on an edge
        // shared by two keys hits just one. Taps between keys do nothing.
        if (px < k.r.x || px >= k.r.x + k.r.width || py < k.r.y || py >= k.r.y + k.r.height) continue;
        ++keyTaps;
        if (k.digit >= 0)
          lock.digit(k.digit, now);
        else if (k.digit == -2)
          lock.newQuestion();
        else if (lock.confirm(now) == app::GateLock::Outcome::Passed)
          ++opened;
        break;
      }
    }
  }

  // The bar is a fifth of two million taps, or 400,000.
  EXPECT_GT(keyTaps, kTries * kTaps / 5) << "most taps must reach a key for the count to mean anything";
  // Below 1 means not once in all the tries.
  EXPECT_LT(opened, 1) << "opened " << opened << " times in " << kTries << " tries of " << kTaps << " taps";
}

TEST_F(ParentalGateInHub, CancelClosesAndLaterKeysDoNothing) {
  tap("Canvas/Videos");
  int answer = shownAnswer();

  tap("Canvas/Gate/Card/Close");
  EXPECT_FALSE(panelShown());
  // Calls the gate directly, since the keys of a closed panel cannot be tapped; even the right
  // answer must then open nothing.
  for (char d : std::to_string(answer)) gate_->Digit(d - '0');
  gate_->Confirm();

  EXPECT_TRUE(ts_->analytics.events().empty());
  EXPECT_TRUE(ts_->links.opened().empty());
}

TEST_F(ParentalGateInHub, WhileOpenItCoversTheHubButtons) {
  tap("Canvas/Photos");

  tap("Canvas/PlayHouse");
  // Long enough for the tile's delayed load to show up, had the tap reached it.
  h_.step(0.5);

  EXPECT_TRUE(ts_->analytics.events().empty());
  EXPECT_EQ(h_->activeSceneName(), "MenuScene");
}

TEST_F(ParentalGateInHub, AnOperationTheTargetLacksIsRefusedWithALogLine) {
  // The name is checked when the question is asked, so the panel does not open for an operation
  // that could not run.
  gate_->Ask("NoSuchOperation");

  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(h_.loggedContaining("ParentalGate: ManuManager has no operation 'NoSuchOperation'"));
}

}  // namespace
