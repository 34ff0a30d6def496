/*
 * Drives PhysicsWorld through its public calls and checks the enter events, queries, bounds and
 * log lines that come back. Small builders make ShapeDefs, stepOnce advances a world by one step
 * and collects the enter pairs, and the fixture supplies a world, a captured log and distinct
 * addresses that stand for colliders. Bodies are created first, then moved, reshaped, disabled or
 * destroyed, and the effect is read from the next step or directly from a query. Several tests
 * walk a table of cases with a fresh local world for each row, so no body or remembered overlap
 * carries over from one row to the next.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// An absolute tolerance, which suits the coordinates compared here because they stay within about
// ten units of the origin.
constexpr float kTolerance = 1e-4f;

using Enters = std::vector<std::pair<void*, void*>>;

ShapeDef box(Vec2 size, bool trigger = false, void* user = nullptr) {
  ShapeDef s;
  s.kind = ShapeKind::Box;
  s.size = size;
  s.isTrigger = trigger;
  s.user = user;
  return s;
}

ShapeDef circle(float radius, bool trigger = false, void* user = nullptr) {
  ShapeDef s;
  s.kind = ShapeKind::Circle;
  s.radius = radius;
  s.isTrigger = trigger;
  s.user = user;
  return s;
}

ShapeDef withOffset(ShapeDef s, Vec2 offset) {
  s.offset = offset;
  return s;
}

// The list is local, so it holds just the enters of this one step, in the order the handler was
// called. An overlap that began in an earlier step therefore shows up as an empty result.
Enters stepOnce(PhysicsWorld& world) {
  Enters enters;
  world.step(1.0f / 60, [&](void* a, void* b) { enters.emplace_back(a, b); });
  return enters;
}

// Accepts the pair either way round, so the tests do not depend on which of two touching bodies
// the world passes first.
bool isPair(const std::pair<void*, void*>& e, void* x, void* y) {
  return (e.first == x && e.second == y) || (e.first == y && e.second == x);
}

std::string describe(const Rect& r) {
  std::ostringstream out;
  out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
  return out.str();
}

// Each comparison with NaN is false, so a rectangle with a NaN in any field never counts as near
// and the calling test fails.
bool near(const Rect& a, const Rect& b) {
  return std::abs(a.x - b.x) < kTolerance && std::abs(a.y - b.y) < kTolerance &&
         std::abs(a.width - b.width) < kTolerance && std::abs(a.height - b.height) < kTolerance;
}

// The log sink captures this fixture by pointer, so TearDown has to remove it before the fixture
// dies. A sink left behind would append later log lines to a destroyed vector.
class PhysicsWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The line arrives as a view of characters the sink does not own. Building a std::string from
    // it keeps the text for checks made after the logging call has returned.
    sink_ = addLogSink([this](std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override { removeLogSink(sink_); }

  PhysicsWorld world;
  std::vector<std::string> logLines;
  // Only the addresses matter, never the values: each element gives a distinct pointer that stays
  // the same for the whole test. There are eight, so u accepts 0 to 7, and the test that creates
  // bodies from a handler uses the full range.
  int users[8] = {};
  void* u(int i) { return &users[i]; }

 private:
  int sink_ = 0;
};

TEST_F(PhysicsWorldTest, TriggerEnterFiresOnceWhenAtLeastOneIsATrigger) {
  struct Case {
    const char* name;
    ShapeDef a, b;
    std::size_t expected;
  };
  const Case cases[] = {
      {"trigger box + trigger box", box({1, 1}, true), box({1, 1}, true), 1},
      {"trigger box + solid box", box({1, 1}, true), box({1, 1}, false), 1},
      {"solid box + trigger box", box({1, 1}, false), box({1, 1}, true), 1},
      {"solid box + solid box", box({1, 1}, false), box({1, 1}, false), 0},
      {"trigger circle + solid box", circle(0.5f, true), box({1, 1}, false), 1},
      {"solid circle + solid circle", circle(0.5f), circle(0.5f), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    // The table is const, so the shapes are copied before each gets its own user pointer. Without
    // distinct pointers isPair could not tell a real pair from a body reported against itself.
    ShapeDef a = c.a, b = c.b;
    a.user = u(0);
    b.user = u(1);
    w.create(a, {0, 0}, 0, {1, 1});
    w.create(b, {0.5f, 0}, 0, {1, 1});

    Enters enters;
    // The bodies stay overlapped for three steps, so a world that reported contact instead of its
    // beginning would deliver three events where one is expected.
    for (int frame = 0; frame < 3; ++frame) {
      for (auto& e : stepOnce(w)) enters.push_back(e);
    }

    EXPECT_EQ(c.expected, enters.size());
    for (auto& e : enters) EXPECT_TRUE(isPair(e, u(0), u(1)));
  }
}

// Two unit boxes, or two circles of radius 0.5, touch at a separation of exactly 1. The rows at
// 0.99 and 1.01 sit on either side of that, so a world that went by padded bounding boxes would
// wrongly report the pair at 1.01.
TEST_F(PhysicsWorldTest, OverlapStartsOnlyWhenShapesReallyTouch) {
  struct Case {
    const char* name;
    ShapeDef shape;
    float separation;
    bool overlaps;
  };
  const Case cases[] = {
      {"boxes half overlapping", box({1, 1}, true), 0.5f, true},
      {"boxes just overlapping", box({1, 1}, true), 0.99f, true},
      {"boxes just apart", box({1, 1}, true), 1.01f, false},
      {"boxes far apart", box({1, 1}, true), 3.0f, false},
      {"circles just overlapping", circle(0.5f, true), 0.99f, true},
      {"circles just apart", circle(0.5f, true), 1.01f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    w.create(c.shape, {0, 0}, 0, {1, 1});
    w.create(c.shape, {c.separation, 0}, 0, {1, 1});

    std::size_t enters = stepOnce(w).size();

    EXPECT_EQ(c.overlaps ? 1u : 0u, enters);
  }
}

// The half widths add up to 1, so the mover is outside at 3, enters at 0.8, is still inside at
// 0.6, leaves at 3 and enters again at 0.5. That gives 0, 1, 0, 0, 1: staying inside is silent,
// and leaving makes the next entry count as new.
TEST_F(PhysicsWorldTest, EnterFiresOnTheStepAfterTheMoveAndAgainOnReEntry) {
  world.create(box({1, 1}, true, u(0)), {0, 0}, 0, {1, 1});
  BodyId mover = world.create(box({1, 1}, false, u(1)), {3, 0}, 0, {1, 1});
  std::vector<std::size_t> perStep;
  auto moveAndStep = [&](Vec2 to) {
    world.setTransform(mover, to, 0, {1, 1});
    perStep.push_back(stepOnce(world).size());
  };

  moveAndStep({3, 0});
  moveAndStep({0.8f, 0});
  moveAndStep({0.6f, 0});
  moveAndStep({3, 0});
  moveAndStep({0.5f, 0});

  EXPECT_EQ((std::vector<std::size_t>{0, 1, 0, 0, 1}), perStep);
}

// The trigger's right edge is at 0.5. Scaled by 1.5 the box starts at 0.05, and as a circle of
// radius 0.75 it starts there too, so the overlap survives both rebuilds. At scale 0.2 the radius
// is 0.1 and the left edge 0.7, which ends the overlap, so going back to scale 1 has to fire once
// more.
TEST_F(PhysicsWorldTest, RebuildingAFixtureWhileOverlappingDoesNotFireAgain) {
  world.create(box({1, 1}, true, u(0)), {0, 0}, 0, {1, 1});
  BodyId b = world.create(box({1, 1}, false, u(1)), {0.8f, 0}, 0, {1, 1});
  std::vector<std::size_t> perStep;

  perStep.push_back(stepOnce(world).size());
  world.setTransform(b, {0.8f, 0}, 0, {1.5f, 1.5f});
  perStep.push_back(stepOnce(world).size());
  world.setShape(b, circle(0.5f, false, u(1)));
  perStep.push_back(stepOnce(world).size());
  world.setTransform(b, {0.8f, 0}, 0, {0.2f, 0.2f});
  perStep.push_back(stepOnce(world).size());
  world.setTransform(b, {0.8f, 0}, 0, {1, 1});
  perStep.push_back(stepOnce(world).size());

  EXPECT_EQ((std::vector<std::size_t>{1, 0, 0, 0, 1}), perStep);
}

// Each row pairs one way to disable a collider with a way to enable it again, so creation,
// setEnabled and setShape are held to the same behaviour in steps, point queries and raycasts.
TEST_F(PhysicsWorldTest, DisabledColliderNeverFiresNorHitsUntilEnabledAgain) {
  struct Case {
    const char* name;
    std::function<BodyId(PhysicsWorld&, ShapeDef)> makeDisabled;
    std::function<void(PhysicsWorld&, BodyId, ShapeDef)> enable;
  };
  const Case cases[] = {
      {"created disabled",
       [](PhysicsWorld& w, ShapeDef s) {
         s.enabled = false;
         return w.create(s, {0.5f, 0}, 0, {1, 1});
       },
       [](PhysicsWorld& w, BodyId id, ShapeDef) { w.setEnabled(id, true); }},
      {"disabled by setEnabled",
       [](PhysicsWorld& w, ShapeDef s) {
         BodyId id = w.create(s, {0.5f, 0}, 0, {1, 1});
         w.setEnabled(id, false);
         return id;
       },
       [](PhysicsWorld& w, BodyId id, ShapeDef) { w.setEnabled(id, true); }},
      {"disabled by setShape",
       [](PhysicsWorld& w, ShapeDef s) {
         BodyId id = w.create(s, {0.5f, 0}, 0, {1, 1});
         // The lambda owns its copy of the shape, so the loop's shape stays enabled. The matching
         // enable function relies on that when it passes the loop's shape to setShape.
         s.enabled = false;
         w.setShape(id, s);
         return id;
       },
       [](PhysicsWorld& w, BodyId id, ShapeDef s) { w.setShape(id, s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    w.create(box({1, 1}, true, u(0)), {0, 0}, 0, {1, 1});
    ShapeDef shape = box({1, 1}, true, u(1));
    BodyId off = c.makeDisabled(w, shape);

    std::size_t enters = 0;
    for (int frame = 0; frame < 3; ++frame) enters += stepOnce(w).size();
    // The probes are placed so that only the disabled box, spanning 0 to 1, could answer. The
    // enabled one ends at 0.5, the point is at 0.9, and the ray from 3 stops at 0.8, past the
    // disabled box's face at 1 but short of the enabled one.
    auto onlyThere = w.overlapPoint({0.9f, 0});
    auto rayHit = w.raycast({3, 0}, {-1, 0}, 2.2f);
    auto pointHit = w.raycast({0.9f, 0}, {1, 0}, 0);

    EXPECT_EQ(0u, enters);
    EXPECT_TRUE(onlyThere.empty());
    EXPECT_FALSE(rayHit.has_value());
    EXPECT_FALSE(pointHit.has_value());

    // Neither body moves here, so the enter expected next comes from enabling alone.
    c.enable(w, off, shape);
    std::size_t entersAfter = stepOnce(w).size();
    auto hitAfter = w.overlapPoint({0.9f, 0});

    EXPECT_EQ(1u, entersAfter);
    EXPECT_EQ(std::vector<void*>{u(1)}, hitAfter);
  }
}

// Three boxes on one spot give three pending pairs. The first handler call destroys both of its
// bodies, and each remaining pair contains one of them, so nothing else may fire. One survivor and
// five new bodies leave 6, which form 6 * 5 / 2 = 15 pairs in the next step; none of those may be
// reported while the first step is still delivering events.
TEST_F(PhysicsWorldTest, HandlersMayDestroyAndCreateBodies) {
  std::map<void*, BodyId> ids;
  for (int i = 0; i < 3; ++i) ids[u(i)] = world.create(box({1, 1}, true, u(i)), {0, 0}, 0, {1, 1});
  Enters enters;
  auto handler = [&](void* a, void* b) {
    enters.emplace_back(a, b);
    world.destroy(ids[a]);
    world.destroy(ids[b]);
    for (int i = 3; i < 8; ++i) world.create(box({1, 1}, true, u(i)), {0, 0}, 0, {1, 1});
  };

  world.step(1.0f / 60, handler);

  ASSERT_EQ(1u, enters.size());
  EXPECT_EQ(6u, world.size());

  Enters later = stepOnce(world);

  EXPECT_EQ(15u, later.size());  // every pair of the survivor and the five new bodies
}

// Pairs (0, 2) and (1, 2) are still waiting when the handler disables body 2, so whether a
// collider is enabled must be looked at again just before each call. The expected single pair (0,
// 1) also fixes that this pair is delivered first.
TEST_F(PhysicsWorldTest, AColliderDisabledByAHandlerGetsNoFurtherEntersThatStep) {
  std::vector<BodyId> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(world.create(box({1, 1}, true, u(i)), {0, 0}, 0, {1, 1}));
  Enters enters;

  world.step(1.0f / 60, [&](void* a, void* b) {
    enters.emplace_back(a, b);
    world.setEnabled(ids[2], false);
  });

  ASSERT_EQ(1u, enters.size());
  EXPECT_TRUE(isPair(enters[0], u(0), u(1)));
}

// Three overlapping triggers make three pairs. The exception from the first call must stay inside
// step, which logs its message in a single line and goes on with the other two pairs.
TEST_F(PhysicsWorldTest, AThrowingHandlerCostsNoOtherPairItsEvent) {
  for (int i = 0; i < 3; ++i) world.create(box({1, 1}, true, u(i)), {0, 0}, 0, {1, 1});
  int calls = 0;

  world.step(1.0f / 60, [&](void*, void*) {
    if (++calls == 1) throw std::runtime_error("boom");
  });

  EXPECT_EQ(3, calls);
  ASSERT_EQ(1u, logLines.size());
  EXPECT_NE(std::string::npos, logLines[0].find("boom")) << logLines[0];
}

// The shape is scaled first, offset included, then rotated, then moved. A unit box with offset 1
// at scale 2 has its centre at 2 and spans 1 to 3, so 2.9 hits and 0.9 misses. A circle stays
// round and grows by the larger axis: radius 0.5 at scale (3, 1) becomes 1.5, which leaves out
// (1.1, 1.1) at a distance of about 1.56.
TEST_F(PhysicsWorldTest, PointQueryFollowsScaleRotationAndOffset) {
  struct Case {
    const char* name;
    ShapeDef shape;
    Vec2 position;
    // In degrees, counterclockwise: a quarter turn takes the offset (0, 1) to (-1, 0).
    float angle;
    Vec2 scale;
    Vec2 point;
    bool hit;
  };
  const Case cases[] = {
      {"box inside", box({2, 1}), {0, 0}, 0, {1, 1}, {0.9f, 0.4f}, true},
      {"box outside", box({2, 1}), {0, 0}, 0, {1, 1}, {1.1f, 0}, false},
      {"box scaled inside", box({2, 1}), {0, 0}, 0, {2, 1}, {1.9f, 0}, true},
      {"box scaled outside", box({2, 1}), {0, 0}, 0, {2, 1}, {2.1f, 0}, false},
      {"box scaled other axis", box({2, 1}), {0, 0}, 0, {2, 1}, {0, 0.6f}, false},
      {"box rotated 90 inside", box({2, 1}), {0, 0}, 90, {1, 1}, {0, 0.9f}, true},
      {"box rotated 90 outside", box({2, 1}), {0, 0}, 90, {1, 1}, {0.9f, 0}, false},
      {"box rotated 45 corner", box({1, 1}), {0, 0}, 45, {1, 1}, {0.6f, 0}, true},
      {"box rotated 45 old corner", box({1, 1}), {0, 0}, 45, {1, 1}, {0.45f, 0.45f}, false},
      {"box moved", box({1, 1}), {10, 5}, 0, {1, 1}, {10.4f, 5.4f}, true},
      {"box offset scaled", withOffset(box({1, 1}), {1, 0}), {0, 0}, 0, {2, 2}, {2.9f, 0}, true},
      {"box offset scaled origin", withOffset(box({1, 1}), {1, 0}), {0, 0}, 0, {2, 2}, {0.9f, 0}, false},
      {"box offset rotated", withOffset(box({1, 1}), {1, 0}), {0, 0}, 90, {1, 1}, {0, 1.4f}, true},
      {"box offset rotated old place", withOffset(box({1, 1}), {1, 0}), {0, 0}, 90, {1, 1}, {1, 0}, false},
      {"box offset mirrored", withOffset(box({1, 1}), {1, 0}), {0, 0}, 0, {-1, 1}, {-1, 0}, true},
      {"box offset mirrored old place", withOffset(box({1, 1}), {1, 0}), {0, 0}, 0, {-1, 1}, {1, 0}, false},
      {"circle scaled by larger axis x", circle(0.5f), {0, 0}, 0, {3, 1}, {1.4f, 0}, true},
      {"circle scaled by larger axis y", circle(0.5f), {0, 0}, 0, {3, 1}, {0, 1.4f}, true},
      {"circle scaled outside", circle(0.5f), {0, 0}, 0, {3, 1}, {1.6f, 0}, false},
      {"circle scaled diagonal outside", circle(0.5f), {0, 0}, 0, {3, 1}, {1.1f, 1.1f}, false},
      {"circle offset rotated", withOffset(circle(0.5f), {0, 1}), {0, 0}, 90, {1, 1}, {-1, 0}, true},
      {"circle offset rotated old place", withOffset(circle(0.5f), {0, 1}), {0, 0}, 90, {1, 1}, {0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    ShapeDef shape = c.shape;
    shape.user = u(0);
    w.create(shape, c.position, c.angle, c.scale);

    std::vector<void*> hits = w.overlapPoint(c.point);

    EXPECT_EQ(c.hit ? std::vector<void*>{u(0)} : std::vector<void*>{}, hits);
  }
}

// At x = 5 and scale 3 the box reaches 6.5, so 6.4 hits. setShape keeps the transform, which gives
// the circle a radius of 1.5 and lets it cover y = 1.4, where the box of height 1 did not reach.
// It also replaces the user pointer.
TEST_F(PhysicsWorldTest, PointQueryFollowsTransformAndShapeChanges) {
  BodyId id = world.create(box({1, 1}, false, u(0)), {0, 0}, 0, {1, 1});

  world.setTransform(id, {5, 0}, 0, {3, 1});
  auto movedAndScaled = world.overlapPoint({6.4f, 0});
  auto oldPlace = world.overlapPoint({0, 0});
  world.setShape(id, circle(0.5f, false, u(1)));
  auto asCircle = world.overlapPoint({5, 1.4f});

  EXPECT_EQ(std::vector<void*>{u(0)}, movedAndScaled);
  EXPECT_TRUE(oldPlace.empty());
  EXPECT_EQ(std::vector<void*>{u(1)}, asCircle);
}

// Solid and trigger colliders both answer, and the vectors are compared element by element, so the
// order is part of the contract. Body 2 is at x = 5 and has to be absent.
TEST_F(PhysicsWorldTest, PointQueryReturnsEveryColliderInCreationOrder) {
  world.create(box({1, 1}, false, u(0)), {0, 0}, 0, {1, 1});
  world.create(circle(1, true, u(1)), {0.5f, 0}, 0, {1, 1});
  world.create(box({1, 1}, true, u(2)), {5, 0}, 0, {1, 1});
  world.create(box({2, 2}, false, u(3)), {0, 0}, 30, {1, 1});

  auto hits = world.overlapPoint({0.2f, 0});

  EXPECT_EQ((std::vector<void*>{u(0), u(1), u(3)}), hits);
}

// The disabled box at x = 2 stands in front of the others, so a ray that failed to skip it would
// stop at 1.5. A ray that starts inside a collider, or has no length or direction there, reports
// its own origin as the hit point.
TEST_F(PhysicsWorldTest, RaycastFindsTheNearestEnabledCollider) {
  world.create(box({1, 1}, false, u(0)), {5, 0}, 0, {1, 1});
  world.create(circle(0.5f, true, u(1)), {8, 0}, 0, {1, 1});
  ShapeDef off = box({1, 1}, false, u(2));
  off.enabled = false;
  world.create(off, {2, 0}, 0, {1, 1});
  struct Case {
    const char* name;
    Vec2 origin, direction;
    float distance;
    void* user;
    Vec2 point;
  };
  const Case cases[] = {
      {"nearest face, disabled skipped", {0, 0}, {1, 0}, 20, u(0), {4.5f, 0}},
      {"too short", {0, 0}, {1, 0}, 4, nullptr, {}},
      {"direction not unit length", {0, 0}, {10, 0}, 20, u(0), {4.5f, 0}},
      {"circle behind", {6, 0}, {1, 0}, 10, u(1), {7.5f, 0}},
      {"backwards", {0, 0}, {-1, 0}, 20, nullptr, {}},
      {"from below", {5, -5}, {0, 1}, 10, u(0), {5, -0.5f}},
      {"infinite distance", {0, 0}, {1, 0}, kInf, u(0), {4.5f, 0}},
      {"starts inside", {5, 0}, {1, 0}, 10, u(0), {5, 0}},
      {"zero length inside", {5.2f, 0.1f}, {1, 0}, 0, u(0), {5.2f, 0.1f}},
      {"zero length outside", {3, 0}, {1, 0}, 0, nullptr, {}},
      {"zero length on disabled", {2, 0}, {1, 0}, 0, nullptr, {}},
      {"zero direction inside", {8, 0.2f}, {0, 0}, 5, u(1), {8, 0.2f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);

    auto hit = world.raycast(c.origin, c.direction, c.distance);

    // An assertion rather than an expectation, because the lines below read the hit. Rows with a
    // null user are misses and have no point to compare.
    ASSERT_EQ(c.user != nullptr, hit.has_value());
    if (!hit) continue;
    EXPECT_EQ(c.user, hit->user);
    EXPECT_NEAR(c.point.x, hit->point.x, kTolerance);
    EXPECT_NEAR(c.point.y, hit->point.y, kTolerance);
  }
  // Infinite distance, zero distance and zero direction are valid input here, so unlike a NaN or
  // negative distance they must not log anything.
  EXPECT_TRUE(logLines.empty());
}

// A Rect starts at its lowest x and y. The 2 by 1 box at (3, 4) therefore gives (2, 3.5) with its
// size unchanged, and a quarter turn swaps width and height. Width stays positive under mirroring:
// offset 1 at scale -2 puts the centre at -2 and the box from -3 to -1.
TEST_F(PhysicsWorldTest, BoundsAreTheWorldBoxOfTheShape) {
  struct Case {
    const char* name;
    ShapeDef shape;
    Vec2 position;
    float angle;
    Vec2 scale;
    Rect expected;
  };
  // Half the diagonal of a unit square, about 0.707, which is how far its corners reach along each
  // axis after a turn of 45 degrees.
  const float d = std::sqrt(0.5f);
  const Case cases[] = {
      {"box", box({2, 1}), {3, 4}, 0, {1, 1}, {2, 3.5f, 2, 1}},
      {"box rotated 90", box({2, 1}), {3, 4}, 90, {1, 1}, {2.5f, 3, 1, 2}},
      {"box rotated 45", box({1, 1}), {0, 0}, 45, {1, 1}, {-d, -d, 2 * d, 2 * d}},
      {"box rotated a full turn more", box({2, 1}), {0, 0}, 450, {1, 1}, {-0.5f, -1, 1, 2}},
      {"box offset scaled", withOffset(box({1, 1}), {1, 0}), {0, 0}, 0, {2, 3}, {1, -1.5f, 2, 3}},
      {"box mirrored", withOffset(box({1, 1}), {1, 0}), {0, 0}, 0, {-2, 1}, {-3, -0.5f, 2, 1}},
      {"circle scaled", circle(0.5f), {1, 1}, 0, {2, 1}, {0, 0, 2, 2}},
      {"circle offset rotated", withOffset(circle(0.5f), {1, 0}), {0, 0}, 90, {1, 1}, {-0.5f, 0.5f, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    BodyId id = w.create(c.shape, c.position, c.angle, c.scale);

    Rect actual = w.bounds(id);

    EXPECT_TRUE(near(c.expected, actual))
        << "expected " << describe(c.expected) << ", actual " << describe(actual);
  }
}

// 3e38 is close to the largest float but finite, so it must be accepted. The resulting direction
// is not predicted; the width only has to lie between 1 and the square root of 2, the range a unit
// square covers at any angle, and the centre is inside whichever way it turns.
TEST_F(PhysicsWorldTest, AHugeButFiniteAngleStillPlacesTheBody) {
  BodyId id = world.create(box({1, 1}, false, u(0)), {2, 2}, 3e38f, {1, 1});

  Rect r = world.bounds(id);
  auto hits = world.overlapPoint({2, 2});

  EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y)) << describe(r);
  EXPECT_GE(r.width, 1 - kTolerance) << describe(r);
  EXPECT_LE(r.width, std::sqrt(2.0f) + kTolerance) << describe(r);
  EXPECT_EQ(std::vector<void*>{u(0)}, hits);
}

// No step runs between the move and the read, so bounds must reflect setTransform at once.
TEST_F(PhysicsWorldTest, BoundsFollowSetTransform) {
  BodyId id = world.create(box({1, 1}), {0, 0}, 0, {1, 1});

  world.setTransform(id, {10, 0}, 0, {4, 2});
  Rect actual = world.bounds(id);

  EXPECT_TRUE(near(Rect{8, -1, 4, 2}, actual)) << describe(actual);
}

TEST_F(PhysicsWorldTest, StaleIdsAreIgnored) {
  BodyId old = world.create(box({1, 1}, true, u(0)), {0, 0}, 0, {1, 1});
  world.destroy(old);
  BodyId current = world.create(box({1, 1}, true, u(1)), {0, 0}, 0, {1, 1});
  // The rest of the test depends on the slot being reused: with equal indices, only the remainder
  // of the id can tell the old body from the new one.
  ASSERT_EQ(old.index, current.index);
  Rect before = world.bounds(current);

  world.setTransform(old, {50, 0}, 10, {3, 3});
  world.setShape(old, circle(0.1f, false, u(2)));
  world.setEnabled(old, false);
  world.destroy(old);

  EXPECT_FALSE(world.valid(old));
  EXPECT_TRUE(world.valid(current));
  EXPECT_EQ(1u, world.size());
  // This point is inside the unit box but about 0.57 from its centre, so it would be missed if the
  // stale setShape had put a circle of radius 0.1 there, or if the stale move or disable had been
  // applied.
  EXPECT_EQ(std::vector<void*>{u(1)}, world.overlapPoint({0.4f, 0.4f}));
  EXPECT_EQ(before, world.bounds(current));
  EXPECT_EQ(Rect{}, world.bounds(old));
  EXPECT_FALSE(BodyId{});
  EXPECT_FALSE(world.valid(BodyId{}));
  // Stale ids are ignored silently, in contrast to unusable numbers, which are refused with a log
  // line.
  EXPECT_TRUE(logLines.empty());
}

// The new body may take over the destroyed one's slot and stands in the same place. If the old
// overlap were still remembered for that slot, the pair would look like a continuing one and the
// second enter would be lost.
TEST_F(PhysicsWorldTest, DestroyedBodyNoLongerOverlapsAndItsSlotStartsFresh) {
  world.create(box({1, 1}, true, u(0)), {0, 0}, 0, {1, 1});
  BodyId b = world.create(box({1, 1}, false, u(1)), {0.5f, 0}, 0, {1, 1});
  std::size_t first = stepOnce(world).size();

  world.destroy(b);
  world.create(box({1, 1}, false, u(2)), {0.5f, 0}, 0, {1, 1});
  Enters second = stepOnce(world);

  EXPECT_EQ(1u, first);
  ASSERT_EQ(1u, second.size());
  EXPECT_TRUE(isPair(second[0], u(0), u(2)));
}

// Each bad call must log exactly one line starting with the physics prefix and change nothing. The
// range applies to results too: a box 1000 wide at scale 1e4 would be 1e7 wide, a value that
// appears only after multiplying.
TEST_F(PhysicsWorldTest, NumbersThatCannotReachTheWorldAreRefusedWithOneLine) {
  struct Case {
    const char* name;
    std::function<void(PhysicsWorld&, BodyId)> act;
  };
  auto refusedCreate = [](ShapeDef s, Vec2 position, float angle, Vec2 scale) {
    // Captured by value because the returned function runs later, from the case loop, when the
    // parameters of refusedCreate no longer exist.
    return [=](PhysicsWorld& w, BodyId) { EXPECT_FALSE(w.create(s, position, angle, scale)); };
  };
  ShapeDef nanSize = box({kNaN, 1});
  ShapeDef infRadius = circle(kInf);
  ShapeDef nanOffset = withOffset(box({1, 1}), {0, kNaN});
  // Would land on the other body if any part of the call were applied.
  ShapeDef movedOntoA = withOffset(box({1, 1}, true), {-5, 0});
  // The offset is usable by itself and only the height is bad, so this row shows that setShape
  // validates the whole shape before it applies any of it.
  movedOntoA.size = {1, kInf};
  const Case cases[] = {
      {"create nan position", refusedCreate(box({1, 1}), {kNaN, 0}, 0, {1, 1})},
      {"create infinite angle", refusedCreate(box({1, 1}), {0, 0}, kInf, {1, 1})},
      {"create nan scale", refusedCreate(box({1, 1}), {0, 0}, 0, {1, kNaN})},
      {"create nan size", refusedCreate(nanSize, {0, 0}, 0, {1, 1})},
      {"create infinite radius", refusedCreate(infRadius, {0, 0}, 0, {1, 1})},
      {"create nan offset", refusedCreate(nanOffset, {0, 0}, 0, {1, 1})},
      {"create position out of range", refusedCreate(box({1, 1}), {1e30f, 0}, 0, {1, 1})},
      {"create scaled size out of range", refusedCreate(box({1000, 1}), {0, 0}, 0, {1e4f, 1})},
      {"create scale overflowing to infinity", refusedCreate(box({1, 1}), {0, 0}, 0, {3e38f, 1})},
      {"setTransform nan position", [](PhysicsWorld& w, BodyId b) { w.setTransform(b, {kNaN, 0}, 0, {1, 1}); }},
      {"setTransform nan angle", [](PhysicsWorld& w, BodyId b) { w.setTransform(b, {0, 0}, kNaN, {1, 1}); }},
      {"setTransform infinite scale", [](PhysicsWorld& w, BodyId b) { w.setTransform(b, {0, 0}, 0, {kInf, 1}); }},
      {"setShape infinite size", [&](PhysicsWorld& w, BodyId b) { w.setShape(b, movedOntoA); }},
      {"step nan", [](PhysicsWorld& w, BodyId) { w.step(kNaN, [](void*, void*) {}); }},
      {"step infinite", [](PhysicsWorld& w, BodyId) { w.step(kInf, [](void*, void*) {}); }},
      {"step negative", [](PhysicsWorld& w, BodyId) { w.step(-1, [](void*, void*) {}); }},
      {"overlapPoint nan", [](PhysicsWorld& w, BodyId) { EXPECT_TRUE(w.overlapPoint({kNaN, 0}).empty()); }},
      {"raycast nan origin", [](PhysicsWorld& w, BodyId) { EXPECT_FALSE(w.raycast({0, kNaN}, {1, 0}, 1)); }},
      {"raycast infinite direction", [](PhysicsWorld& w, BodyId) { EXPECT_FALSE(w.raycast({0, 0}, {kInf, 0}, 1)); }},
      {"raycast nan distance", [](PhysicsWorld& w, BodyId) { EXPECT_FALSE(w.raycast({0, 0}, {1, 0}, kNaN)); }},
      {"raycast negative distance", [](PhysicsWorld& w, BodyId) { EXPECT_FALSE(w.raycast({0, 0}, {1, 0}, -1)); }},
  };
  // A trigger at the origin and one at x = 5: any wrongly applied move shows as an overlap.
  auto state = [&](PhysicsWorld& w, BodyId a, BodyId b) {
    std::ostringstream out;
    // Describing the state also steps the world. That is repeatable because the two triggers are
    // five units apart, so an undisturbed world reports zero enters both before and after the
    // call.
    out << "size " << w.size() << " a " << describe(w.bounds(a)) << " b " << describe(w.bounds(b))
        << " at origin " << w.overlapPoint({0, 0}).size() << " enters " << stepOnce(w).size();
    return out.str();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    BodyId a = w.create(box({1, 1}, true, u(0)), {0, 0}, 0, {1, 1});
    BodyId b = w.create(box({1, 1}, true, u(1)), {5, 0}, 0, {1, 1});
    std::string before = state(w, a, b);
    // Dropped here and counted right after the act, so neither the setup nor the second state call
    // can add to the one line that is expected.
    logLines.clear();

    c.act(w, b);
    std::size_t lines = logLines.size();
    std::string after = state(w, a, b);

    EXPECT_EQ(1u, lines);
    for (const auto& line : logLines) EXPECT_EQ(0u, line.find("physics: ")) << line;
    EXPECT_EQ(before, after);
  }
}

TEST_F(PhysicsWorldTest, RetiredBodiesReadButNeitherTouchNorAnswerAndFreeTheirSlotsInOrder) {
  // The slots a world hands out after a retirement are those it would hand
  // out after destroying the same bodies one by one.
  auto slotsAfter = [&](bool retire) {
    PhysicsWorld w;
    std::vector<BodyId> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(w.create(box({1, 1}, true, u(i)), {0, 0}, 0, {1, 1}));
    if (retire) w.retireAll();
    // A scrambled order, so that the slots handed out afterwards reveal how freed slots are queued
    // and not merely that four were free.
    for (int i : {2, 0, 3, 1}) w.destroy(ids[static_cast<std::size_t>(i)]);
    std::vector<std::uint32_t> slots;
    for (int i = 0; i < 4; ++i) slots.push_back(w.create(box({1, 1}, true, u(i)), {0, 0}, 0, {1, 1}).index);
    return slots;
  };
  BodyId old = world.create(box({2, 2}, true, u(0)), {3, 0}, 0, {1, 1});
  Rect before = world.bounds(old);
  stepOnce(world);

  world.retireAll();
  // The old body still has a valid id, yet this move must have no effect: its bounds are compared
  // below with those taken before it was retired.
  world.setTransform(old, {9, 9}, 0, {1, 1});
  // Placed inside the area the retired trigger still reports, so an enter or a second query hit
  // would mean the old body still takes part.
  BodyId fresh = world.create(box({1, 1}, true, u(1)), {3, 0}, 0, {1, 1});
  Enters enters = stepOnce(world);
  std::vector<void*> hits = world.overlapPoint({3, 0});
  Rect stillThere = world.bounds(old);
  bool oldValid = world.valid(old);
  world.destroy(old);

  EXPECT_TRUE(oldValid);
  EXPECT_TRUE(near(before, stillThere)) << describe(stillThere);
  EXPECT_TRUE(enters.empty());
  EXPECT_EQ(hits, std::vector<void*>{u(1)});
  EXPECT_FALSE(world.valid(old));
  EXPECT_TRUE(world.valid(fresh));
  EXPECT_EQ(world.size(), 1u);
  EXPECT_EQ(slotsAfter(true), slotsAfter(false));
}

// Overlaps are judged when a step runs, not at each setShape. Switching the trigger flag off and
// on between two steps therefore goes unnoticed, while a step taken with both colliders solid ends
// the overlap and makes the next one new.
TEST_F(PhysicsWorldTest, ATriggerFlaggedOffAndOnBetweenStepsKeepsItsOverlap) {
  world.create(box({1, 1}, false, u(0)), {0, 0}, 0, {1, 1});
  BodyId t = world.create(box({1, 1}, true, u(1)), {0.5f, 0}, 0, {1, 1});
  ASSERT_EQ(stepOnce(world).size(), 1u);

  world.setShape(t, box({1, 1}, false, u(1)));
  world.setShape(t, box({1, 1}, true, u(1)));
  Enters flickered = stepOnce(world);
  world.setShape(t, box({1, 1}, false, u(1)));
  Enters whileOff = stepOnce(world);
  world.setShape(t, box({1, 1}, true, u(1)));
  Enters onAgain = stepOnce(world);

  EXPECT_TRUE(flickered.empty());
  EXPECT_TRUE(whileOff.empty());
  ASSERT_EQ(onAgain.size(), 1u);
  EXPECT_TRUE(isPair(onAgain[0], u(0), u(1)));
}

}  // namespace
}  // namespace engine
