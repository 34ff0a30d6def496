#include <gtest/gtest.h>

#include "app/parental_gate.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "platform/services.h"
#include "cli_fixture.h"

namespace {

class ParentalGateInHub : public testing::Test {
 protected:
  void SetUp() override {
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
    for (char d : std::to_string(number)) tap("Canvas/Gate/Card/Key" + std::string(1, d));
  }
  bool panelShown() { return h_->find("Canvas/Gate")->activeInHierarchy(); }
  std::string entry() { return h_->find("Canvas/Gate/Card/Entry")->getComponent<engine::Text>()->text; }

  harness::Harness h_{clitest::bundledConfig()};
  std::optional<platform::TestServices> ts_;
  app::ParentalGate* gate_ = nullptr;
};

TEST_F(ParentalGateInHub, EachOutsideLinkWaitsForTheRightSumThenCountsAndOpens) {
  const platform::Settings& s = ts_->all.settings;
  struct Case {
    const char* button;
    std::string event;
    std::string address;
  };
  const Case cases[] = {
      {"Canvas/Photos", "Openinstagram1", s.socialPageAddress},
      {"Canvas/Videos", "Openyoutube1", s.videoChannelAddress},
      {"Canvas/Mail", "Openandroid1", s.contactAddress},
      {"Canvas/Apps", "Openmail1", s.storePageAddress},
  };
  for (const auto& c : cases) {
    ts_->analytics.clear();
    std::size_t linksBefore = ts_->links.opened().size();

    tap(c.button);

    EXPECT_TRUE(panelShown()) << c.button;
    EXPECT_TRUE(ts_->analytics.events().empty()) << c.button << ": counted before the grown-up answered";
    EXPECT_EQ(ts_->links.opened().size(), linksBefore) << c.button;

    type(gate_->answer());

    EXPECT_FALSE(panelShown()) << c.button;
    EXPECT_EQ(ts_->analytics.events(), std::vector<std::string>{c.event}) << c.button;
    ASSERT_EQ(ts_->links.opened().size(), linksBefore + 1) << c.button;
    EXPECT_EQ(ts_->links.opened().back(), c.address) << c.button;
  }
}

TEST_F(ParentalGateInHub, AWrongAnswerAsksANewSumAndOpensNothing) {
  tap("Canvas/Photos");
  int first = gate_->answer();
  EXPECT_EQ(entry(), "_ _");
  EXPECT_NE(h_->find("Canvas/Gate/Card/Question")->getComponent<engine::Text>()->text.find("+"), std::string::npos);

  const int tens = first / 10, wrongUnits = (first % 10 + 1) % 10;
  tap("Canvas/Gate/Card/Key" + std::to_string(tens));
  EXPECT_EQ(entry(), std::to_string(tens) + " _");
  tap("Canvas/Gate/Card/Key" + std::to_string(wrongUnits));

  EXPECT_TRUE(panelShown());
  EXPECT_EQ(entry(), "_ _");
  EXPECT_TRUE(ts_->analytics.events().empty());
  EXPECT_TRUE(ts_->links.opened().empty());
  EXPECT_GE(gate_->answer(), 34);
  EXPECT_LE(gate_->answer(), 88);
}

TEST_F(ParentalGateInHub, CancelClosesAndLaterKeysDoNothing) {
  tap("Canvas/Videos");
  int answer = gate_->answer();

  tap("Canvas/Gate/Card/Close");
  EXPECT_FALSE(panelShown());
  gate_->Digit(answer / 10);
  gate_->Digit(answer % 10);

  EXPECT_TRUE(ts_->analytics.events().empty());
  EXPECT_TRUE(ts_->links.opened().empty());
}

TEST_F(ParentalGateInHub, WhileOpenItCoversTheHubButtons) {
  tap("Canvas/Photos");

  tap("Canvas/PlayHouse");
  h_.step(0.5);

  EXPECT_TRUE(ts_->analytics.events().empty());
  EXPECT_EQ(h_->activeSceneName(), "MenuScene");
}

TEST_F(ParentalGateInHub, AnOperationTheTargetLacksIsRefusedWithALogLine) {
  gate_->Ask("NoSuchOperation");

  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(h_.loggedContaining("ParentalGate: ManuManager has no operation 'NoSuchOperation'"));
}

}  // namespace
