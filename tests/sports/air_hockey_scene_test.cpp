#include <cmath>

#include "engine/ui/button.h"
#include "minigames/count_down.h"
#include "sports/computer_mallet.h"
#include "sports_fixture.h"

namespace sports {
namespace {

class AirHockeySceneTest : public test::SportsSceneTest {
 public:
  AirHockeySceneTest() : SportsSceneTest("AirHockeyHome") {}

  // The child's finger goes behind the puck and sweeps the mallet through it
  // at the computer's goal, straight or off the side walls in turn.
  void play(double seconds) {
    const engine::Vec2 aims[] = {{8, 8.2f}, {8, 0.8f}, {8, -8.2f}};
    double end = h->time().time + seconds;
    while (h->time().time < end) {
      engine::Vec2 aim = aims[shots_++ % 3];
      engine::Vec2 puck = at("Puck");
      if (puck.x > -0.5f) {
        h.pressWorld({-4, puck.y, 0});
        h.step(0.2);
        continue;
      }
      engine::Vec2 way = aim - puck;
      way = way / way.length();
      engine::Vec2 behind = puck - way * 1.4f;
      h.pressWorld({behind.x, behind.y, 0});
      h.step(0.35);
      engine::Vec2 through = at("Puck") + way * 1.5f;
      h.moveWorld({through.x, through.y, 0});
      h.step(0.3);
      h.releaseWorld({through.x, through.y, 0});
      h.frame();
    }
  }

 private:
  int shots_ = 0;
};

TEST_F(AirHockeySceneTest, SixtySecondsOfPlayRunWithoutAFaultAndTheChildScores) {
  play(60);

  EXPECT_EQ(unexpectedLogs(), std::vector<std::string>{});
  EXPECT_GE(match().score(0) + 5 * match().matchesWon(0), 1);
  EXPECT_GT(playsOf("fx_puck_hit"), 3);
  EXPECT_GE(playsOf("fx_goal_horn"), 1);
  EXPECT_GE(playsOf("say_goal"), 1);
  h.releaseWorld({-4, 0, 0});
  h.step(1.2);
  engine::Vec2 puck = at("Puck");
  EXPECT_LT(std::abs(puck.x), 8.5f);
  EXPECT_LT(std::abs(puck.y), 4.2f);
}

TEST_F(AirHockeySceneTest, APuckDrivenIntoTheComputersGoalScoresAndIsServedAgain) {
  h.step(0.5);
  component<engine::RigidBody>("Computer Mallet").teleport({6.5f, 3.2f});
  object("Computer Mallet").getComponent<ComputerMallet>()->setEnabled(false);
  component<engine::RigidBody>("Puck").teleport({5, -0.2f});

  h.pressWorld({-5, 0, 0});
  h.frame();
  component<engine::RigidBody>("Puck").setVelocity({9, 0});
  h.step(1);

  EXPECT_EQ(match().score(0), 1);
  EXPECT_EQ(component<engine::Text>("HUD/Score Panel/Child Score").text, "1");
  EXPECT_EQ(playsOf("fx_goal_horn"), 1);
  h.step(1);
  EXPECT_NEAR(at("Puck").x, 2, 0.3f);
}

TEST_F(AirHockeySceneTest, TheSameInputGivesTheSameMatchBitForBit) {
  auto trace = [](AirHockeySceneTest& t) {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
      t.play(0.75);
      for (const char* o : {"Puck", "Child Mallet", "Computer Mallet"}) {
        out.push_back(t.at(o).x);
        out.push_back(t.at(o).y);
      }
    }
    return out;
  };
  struct Replay : AirHockeySceneTest {
    void TestBody() override {}
  } other;

  auto first = trace(*this);
  auto second = trace(other);

  EXPECT_EQ(first, second);
}

TEST_F(AirHockeySceneTest, TheRewardComesAfterTheCountAndTheBreakPlaysTheWinSound) {
  auto& reward = component<minigames::CountDown>("HUD/Reward");
  h.step(29.9);
  EXPECT_FALSE(reward.getComponent<engine::Button>()->enabled());

  h.step(0.2);
  ASSERT_TRUE(reward.getComponent<engine::Button>()->enabled());
  h.tapScreen({640 + 530, 360 - 250});

  EXPECT_TRUE(object("Children Screen").activeInHierarchy());
  EXPECT_TRUE(object("Children Screen/Cartoon").activeInHierarchy());
  EXPECT_EQ(playsOf("fx_win"), 1);
  EXPECT_EQ(playsOf("say_reward"), 1);
  h.step(8.05);
  EXPECT_FALSE(object("Children Screen").activeSelf());
  EXPECT_EQ(component<engine::Text>("HUD/Reward/Count").text, "20");
}

}  // namespace
}  // namespace sports
