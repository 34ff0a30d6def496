#include <algorithm>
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
    // Each turn steps at least 0.2 s; the cap ends the loop should game time stand still.
    const int turns = static_cast<int>(seconds / 0.2) + 1;
    for (int turn = 0; turn < turns && h->time().time < end; ++turn) {
      engine::Vec2 aim = aims[shots_++ % 3];
      engine::Vec2 puck = at("Puck");
      if (puck.x > -0.5f) {
        h.pressWorld({-4, puck.y, 0});
        h.step(0.2);
        continue;
      }
      strike(puck, aim);
      h.frame();
    }
  }

  // The finger goes down behind the puck at `puck` and sweeps the mallet
  // through it towards `aim`, then lifts.
  void strike(engine::Vec2 puck, engine::Vec2 aim) {
    engine::Vec2 way = aim - puck;
    way = way / way.length();
    engine::Vec2 behind = puck - way * 1.4f;
    h.pressWorld({behind.x, behind.y, 0});
    h.step(0.35);
    engine::Vec2 through = at("Puck") + way * 1.5f;
    h.moveWorld({through.x, through.y, 0});
    h.step(0.3);
    h.releaseWorld({through.x, through.y, 0});
  }

 private:
  int shots_ = 0;
};

// Where the child's mallet can touch the puck: its area (x -7 to -0.8) plus the
// two radii, a little less so that a grazing touch does not count.
bool childCanReach(engine::Vec2 puck) { return puck.x <= -0.8f + 0.9f; }

// The longest stretch, in seconds, in which the puck lay still out of the
// child's reach, over `seconds` of play with `each` called every frame.
template <class Each>
double longestRestOutOfReach(AirHockeySceneTest& t, double seconds, Each each) {
  double still = 0, longest = 0;
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    each(i);
    t.h.frame();
    bool resting = t.component<engine::RigidBody>("Puck").velocity().length() < 0.3f && !childCanReach(t.at("Puck"));
    still = resting ? still + 1 / 60.0 : 0;
    longest = std::max(longest, still);
  }
  return longest;
}

TEST_F(AirHockeySceneTest, APuckAtRestWhereOnlyTheComputerCanReachIsPlayed) {
  // The centre line at the walls, just over it, the computer's corners.
  const engine::Vec2 spots[] = {{0, -3.7f}, {0, 3.7f}, {0.1f, -3.7f}, {0.4f, 0},  {0.5f, 3.6f},
                                {3, -3.7f}, {7.1f, 3.7f}, {7.1f, -3.7f}, {5.4f, 0}, {0.6f, -2}};
  h.step(1.5);
  for (engine::Vec2 spot : spots) {
    component<engine::RigidBody>("Computer Mallet").teleport({6.4f, 0});
    component<engine::RigidBody>("Puck").teleport(spot);
    double longest = longestRestOutOfReach(*this, 8, [](int) {});
    EXPECT_LT(longest, 3.0) << "the puck lay out of the child's reach from (" << spot.x << ", " << spot.y << ")";
  }
}

TEST_F(AirHockeySceneTest, TheStrikesThatOnceLeftThePuckOnTheCentreLineNeverStallIt) {
  // In a 1280 x 720 window: two long drags across the rink, then twelve quick
  // strikes from the left edge to the middle, then nothing.
  struct Drag {
    engine::Vec2 from, to;
  };
  std::vector<Drag> drags = {{{280, 360}, {700, 360}}, {{300, 420}, {750, 340}}};
  for (int k = 0; k < 12; ++k) drags.push_back({{120, 360}, {630, 360}});
  double longest = 0;
  for (const Drag& d : drags) {
    longest = std::max(longest, longestRestOutOfReach(*this, 0.3, [&](int i) {
                         if (i == 0) h.pressScreen(d.from);
                         else h.moveScreen(d.from + (d.to - d.from) * std::min(1.f, static_cast<float>(i) / 8.f));
                       }));
    h.releaseScreen(d.to);
    longest = std::max(longest, longestRestOutOfReach(*this, 0.4, [](int) {}));
  }
  longest = std::max(longest, longestRestOutOfReach(*this, 20, [](int) {}));
  EXPECT_LT(longest, 3.0);
  EXPECT_EQ(unexpectedLogs(), std::vector<std::string>{});
}

TEST_F(AirHockeySceneTest, AChildWhoStrikesNowAndThenScoresWithinThirtySeconds) {
  // A strike from behind the puck at the computer's goal whenever the puck is
  // on the child's side, then a rest of a second with the finger lifted.
  double end = h->time().time + 30;
  int strikes = 0;
  // Each turn steps at least 0.25 s; the cap ends the loop should game time stand still.
  for (int turn = 0; turn < 30 / 0.25 + 1 && h->time().time < end && match().score(0) == 0; ++turn) {
    engine::Vec2 puck = at("Puck");
    if (puck.x > -0.5f) {
      h.step(0.25);
      continue;
    }
    strike(puck, {8, 0});
    h.step(1);
    ++strikes;
  }
  EXPECT_GE(match().score(0), 1) << "no goal in " << strikes << " strikes";
}

// The computer's mallet is gentle: it plays, but never faster than 3 rink
// units a second (the rink is 8.2 high), slow enough for a small child to
// get round it.
TEST_F(AirHockeySceneTest, TheComputersMalletMovesAtAGentleSpeed) {
  h.step(1.5);
  auto& mallet = component<engine::RigidBody>("Computer Mallet");
  auto& puck = component<engine::RigidBody>("Puck");
  mallet.teleport({6.4f, 0});
  puck.teleport({1.5f, 3.2f});
  double fastest = 0;
  engine::Vec2 was = mallet.position(), start = was;
  for (int i = 0; i < 30; ++i) {
    puck.teleport({1.5f, 3.2f});
    h.frame();
    fastest = std::max(fastest, static_cast<double>((mallet.position() - was).length()) * 60);
    was = mallet.position();
  }
  double travelled = (mallet.position() - start).length();
  EXPECT_LE(fastest, 3.0 * 1.05);
  EXPECT_GE(travelled / 0.5, 1.5) << "the computer hardly plays";
}

TEST_F(AirHockeySceneTest, OpensWithTheWhistleThenSaysWhatToDo) {
  h.step(1.5);

  EXPECT_EQ(playsOf("fx_match_start"), 1);
  EXPECT_EQ(playsOf("say_airhockey"), 1);
  EXPECT_EQ(unexpectedLogs(), std::vector<std::string>{});
}

TEST_F(AirHockeySceneTest, SixtySecondsOfPlayRunWithoutAFaultAndTheChildScores) {
  play(60);

  EXPECT_EQ(unexpectedLogs(), std::vector<std::string>{});
  EXPECT_GE(match().score(0) + 5 * match().matchesWon(0), 1);
  EXPECT_GT(playsOf("fx_puck_hit"), 3);
  EXPECT_GE(playsOf("fx_goal_horn"), 1);
  EXPECT_GE(playsOf("say_goal"), 1);
  h.releaseWorld({-4, 0, 0});
  int horns = playsOf("fx_goal_horn");
  h.step(1.2);
  // A goal in that moment sends the puck off the table for its serve delay.
  if (playsOf("fx_goal_horn") != horns) h.step(1.05);
  engine::Vec2 puck = at("Puck");
  EXPECT_LT(std::abs(puck.x), 8.5f);
  EXPECT_LT(std::abs(puck.y), 4.2f);
}

TEST_F(AirHockeySceneTest, APuckDrivenIntoTheComputersGoalScoresAndIsServedAgain) {
  h.step(0.5);
  component<engine::RigidBody>("Computer Mallet").teleport({6.5f, 3.2f});
  // Parked off the puck's line and disabled, the computer cannot block the shot.
  object("Computer Mallet").getComponent<ComputerMallet>()->setEnabled(false);
  component<engine::RigidBody>("Puck").teleport({5, -0.2f});

  h.pressWorld({-5, 0, 0});
  h.frame();
  component<engine::RigidBody>("Puck").setVelocity({9, 0});
  h.step(1);

  EXPECT_EQ(match().score(0), 1);
  EXPECT_EQ(component<engine::Text>("HUD/Score Panel/Child Score").text, "1");
  EXPECT_EQ(playsOf("fx_goal_horn"), 1);
  // The next serve lies on the computer's half, near x 2.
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
  // An empty body makes the fixture constructible here, giving the second trace a fresh scene and
  // its own shot counter.
  struct Replay : AirHockeySceneTest {
    void TestBody() override {}
  } other;

  auto first = trace(*this);
  auto second = trace(other);

  EXPECT_EQ(first, second);
}

TEST_F(AirHockeySceneTest, TheRewardComesAfterTheCountAndTheBreakPlaysTheWinSound) {
  auto& reward = component<minigames::CountDown>("HUD/Reward");
  // The two steps straddle 30 seconds: still locked at 29.9, open by 30.1.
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
