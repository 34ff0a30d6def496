// The four shooting scenes: each opens saying what to do, takes a tap or a
// flick as a shot with a sound, meets a miss kindly, counts what scores, and
// runs a minute of play without a fault.
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "sports/dart_board.h"
#include "sports/flick_shot.h"
#include "sports/pin_deck.h"
#include "sports_fixture.h"

namespace sports {
namespace {

// A tap away from the buttons: the ball's own shot.
constexpr engine::Vec2 kOpenScreen{640, 200};

struct SceneCase {
  const char* scene;
  const char* intro;
  const char* ball;
  const char* scoreVoice;  // what a score says or plays
};
const SceneCase kScenes[] = {
    {"FootballHome", "say_football", "Ball", "say_goal"},
    {"BasketBallHome", "say_basketball", "Ball", "say_basket"},
    {"BowlingHome", "say_bowling", "Ball", "fx_goal_horn"},
    {"DartHome", "say_darts", "Dart", "say_basket"},
};

// A pin counts as knocked over once it has been pushed this far off its spot.
constexpr float kPinKnockedOver = 0.2f;

// The dartboard's rings as drawn (the picture's ring radii at the board's
// scale, world units), from the centre outwards.
struct RingEdge {
  float outer;
  int points;
};
constexpr RingEdge kRings[] = {{0.1425f, 10}, {0.3325f, 8}, {0.76f, 6}, {1.235f, 5},
                               {1.71f, 4},    {2.185f, 2},  {2.451f, 1}};

class ShotScene : public test::SportsSceneTest {
 public:
  explicit ShotScene(const SceneCase& c) : SportsSceneTest(c.scene), c_(c) {}
  void TestBody() override {}

  FlickShot& shot() { return component<FlickShot>(c_.ball); }
  // Waits until the ball is back and ready, then taps.
  void tapShot() {
    for (int i = 0; i < 600 && !shot().ready(); ++i) h.frame();
    h.tapScreen(kOpenScreen);
  }
  const SceneCase& c_;
};

TEST(ShotScenes, EachOpensWithTheWhistleAndSaysWhatToDo) {
  // Air hockey opens as the shooting scenes do.
  std::vector<SceneCase> scenes(std::begin(kScenes), std::end(kScenes));
  scenes.push_back({"AirHockeyHome", "say_airhockey", "Puck", "say_goal"});
  for (const SceneCase& c : scenes) {
    ShotScene s(c);

    s.h.step(1.5);

    EXPECT_EQ(s.playsOf("fx_match_start"), 1) << c.scene;
    EXPECT_EQ(s.playsOf(c.intro), 1) << c.scene;
    EXPECT_EQ(s.unexpectedLogs(), std::vector<std::string>{}) << c.scene;
  }
}

TEST(ShotScenes, AMinuteOfTapShotsRunsWithoutAFaultEveryShotSoundsAndSomeScore) {
  for (const SceneCase& c : kScenes) {
    ShotScene s(c);
    int shots = 0;

    // A shot takes at least a frame, so a minute has at most 3600 of them.
    while (s.h->time().time < 60 && shots < 3600) {
      s.tapShot();
      ++shots;
    }
    s.h.step(5);

    EXPECT_EQ(s.unexpectedLogs(), std::vector<std::string>{}) << c.scene;
    EXPECT_EQ(s.playsOf("fx_kick"), shots) << c.scene;
    EXPECT_GE(s.match().score(0), 1) << c.scene;
    EXPECT_GE(s.playsOf(c.scoreVoice), 1) << c.scene;
    EXPECT_TRUE(s.shot().ready()) << c.scene;
  }
}

TEST(ShotScenes, AMissIsMetKindlyAndTheBallComesBack) {
  for (const SceneCase& c : kScenes) {
    ShotScene s(c);
    engine::Vec2 home = s.at(c.ball);
    s.h.step(1);

    // A flick straight back down, away from every goal, pin and board.
    s.flick({home.x + 0.5f, home.y + 2}, {home.x + 0.5f, home.y + 1.2f});
    s.h.step(5);

    EXPECT_EQ(s.match().score(0), 0) << c.scene;
    EXPECT_EQ(s.playsOf("say_almost"), 1) << c.scene;
    EXPECT_EQ(s.playsOf("fx_kick"), 1) << c.scene;
    EXPECT_NEAR(s.at(c.ball).x, home.x, 0.01f) << c.scene;
    EXPECT_NEAR(s.at(c.ball).y, home.y, 0.01f) << c.scene;  // a resting ball sinks into its contact slop
  }
}

TEST(ShotScenes, ATapOnTheHomeButtonIsNoShot) {
  for (const SceneCase& c : kScenes) {
    ShotScene s(c);

    s.h.tapScreen({640 - 555, 360 + 285});
    s.h.frame();

    EXPECT_EQ(s.playsOf("fx_kick"), 0) << c.scene;
    ASSERT_FALSE(s.h.sceneLoads().empty());
    EXPECT_EQ(s.h.sceneLoads().back(), "MenuScene") << c.scene;
  }
}

TEST(Basketball, OnlyABallFallingThroughTheHoopCounts) {
  ShotScene s(kScenes[1]);
  s.h.step(1);
  auto& ball = s.component<engine::RigidBody>("Ball");

  // Up through the basket from below: no score.
  s.shot().shoot({0, 0});
  ball.teleport({5.23f, -1.0f});
  ball.setVelocity({0, 9});
  s.h.step(0.6);
  EXPECT_EQ(s.match().score(0), 0);

  s.h.step(5);
  s.tapShot();
  s.h.step(3);
  EXPECT_EQ(s.match().score(0), 1);
}

// Pins pushed off their spots, counted from the bodies themselves.
int pinsOffTheirSpots(ShotScene& s, const std::vector<engine::Vec2>& spots) {
  int fallen = 0;
  for (std::size_t i = 0; i < spots.size(); ++i)
    fallen += (s.at("Pin" + std::to_string(i + 1)) - spots[i]).length() >= kPinKnockedOver;
  return fallen;
}

TEST(Bowling, ARollKnocksPinsOverCountsAndSaysThemThenStandsThemUp) {
  ShotScene s(kScenes[2]);
  s.h.step(1);
  std::vector<engine::Vec2> spots;
  for (int i = 1; i <= 10; ++i) spots.push_back(s.at("Pin" + std::to_string(i)));
  engine::Vec2 head = spots[0];
  int fallen = -1;  // when the roll settles, before the pins stand up again
  s.shot().onSettle.addListener([&] { fallen = pinsOffTheirSpots(s, spots); });

  s.tapShot();
  s.h.step(3.6);

  EXPECT_GE(fallen, 3);
  EXPECT_EQ(s.match().score(0), fallen);
  EXPECT_EQ(s.playsOf("number_" + std::to_string(fallen)), 1);
  s.h.step(2);
  EXPECT_NEAR(s.at("Pin1").x, head.x, 1e-4f);
  EXPECT_NEAR(s.at("Pin1").y, head.y, 1e-4f);
}

TEST(Darts, ADartScoresByTheRingItLandsIn) {
  ShotScene s(kScenes[3]);
  auto& board = s.component<DartBoard>("Board");
  struct Ring {
    float distance;
    int points;
  };
  for (Ring ring : {Ring{0.1f, 10}, Ring{0.3f, 8}, Ring{0.6f, 6}, Ring{1.0f, 5}, Ring{1.5f, 4}, Ring{2.0f, 2},
                    Ring{2.4f, 1}, Ring{2.6f, 0}}) {
    engine::Vec2 centre = s.at("Board");
    EXPECT_EQ(board.pointsAt(centre + engine::Vec2{ring.distance, 0}), ring.points) << ring.distance;
    EXPECT_EQ(board.pointsAt(centre + engine::Vec2{0, -ring.distance}), ring.points) << ring.distance;
  }
  s.h.step(1);

  s.tapShot();
  s.h.step(3);

  // The ring of where the dart stuck, by the table above.
  const float distance = (s.at("Dart") - s.at("Board")).length();
  int points = 0;
  for (auto it = std::rbegin(kRings); it != std::rend(kRings) && distance <= it->outer; ++it) points = it->points;
  EXPECT_GE(points, 1) << distance;
  EXPECT_EQ(s.match().score(0), points) << distance;
  EXPECT_EQ(s.playsOf("fx_dart_hit"), 1);
}

// A dart flies point first: thrown straight up it stands upright, flicked to
// the upper right or left it leans that way, as far as its flight does.
TEST(Darts, ADartPointsTheWayItFlies) {
  struct Throw {
    engine::Vec2 velocity;
    float rotation;  // degrees, counter-clockwise from upright
  };
  for (Throw t : {Throw{{0, 12}, 0}, Throw{{6, 6}, -45}, Throw{{-4, 4 * 1.7320508f}, 30}}) {
    ShotScene s(kScenes[3]);
    s.h.step(1);
    s.shot().shoot(t.velocity);
    s.h.frame();
    s.h.frame();
    engine::Vec2 v = s.component<engine::RigidBody>("Dart").velocity();
    ASSERT_GT(v.length(), 1.f);
    EXPECT_NEAR(s.object("Dart").transform().rotationZ(), t.rotation, 2.f) << t.velocity.x << ", " << t.velocity.y;
  }
}

// A small child flicks the ball at the hoop, harder or softer and a little
// off to either side: some of those baskets go in.
TEST(Basketball, AChildsFlicksTowardTheHoopSometimesScore) {
  ShotScene s(kScenes[1]);
  s.h.step(1);
  const engine::Vec2 hoop = s.at("Hoop");
  const float lengths[] = {1.2f, 2.0f, 2.8f, 3.6f, 4.4f, 1.6f};
  const float turns[] = {-12, -6, 0, 5, 10, -3, 8};
  int flicks = 0;
  for (int k = 0; k < 18; ++k) {
    for (int i = 0; i < 600 && !s.shot().ready(); ++i) s.h.frame();
    const engine::Vec2 ball = s.at("Ball");
    engine::Vec2 way = hoop - ball;
    way = way / way.length();
    const float turn = turns[k % 7] * 3.14159265f / 180;
    const engine::Vec2 dir{way.x * std::cos(turn) - way.y * std::sin(turn), way.x * std::sin(turn) + way.y * std::cos(turn)};
    s.flick(ball, ball + dir * lengths[k % 6]);
    ++flicks;
    s.h.step(4);
  }
  EXPECT_GE(s.match().score(0), 4) << "in " << flicks << " flicks";
  EXPECT_LT(s.match().score(0), flicks) << "not every flick: it is still a game";
}

}  // namespace
}  // namespace sports
