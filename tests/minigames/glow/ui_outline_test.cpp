// The outline's ring: its radius, its vertices and texture coordinates
// against hand-computed ones, its triangles with and without the fill, the
// clamps, and when the UI rebuilds it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/ui/mesh_graphic.h"
#include "engine/ui/rect_transform.h"
#include "harness/harness.h"
#include "minigames_fixture.h"
#include "minigames/glow/notes_ui_outline.h"
#include "minigames/glow/ui_outline.h"

namespace minigames {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Allows a thousandth of a unit in x and y, since arc points come from sines and cosines. The
// depth is compared exactly because the ring is flat.
void expectNear(engine::Vec3 got, engine::Vec2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_EQ(got.z, 0.f) << what;
}

class UIOutlineTest : public test::MinigamesTest {
 protected:
  // Each call makes a separate object with the component's default settings. The size goes to the
  // rect transform, which matters to tests that read `mesh()`.
  UIOutline& outline(engine::Vec2 size) {
    auto& o = h->createObject("Outline");
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.sizeDelta = size;
    return o.addComponent<UIOutline>();
  }
  // Calls the generator directly with a given rectangle, past the rect transform and the stored
  // mesh. That is why tests using it can create their outline with a size of {1, 1}.
  engine::UiMesh ring(UIOutline& o, engine::Rect r) {
    engine::UiMesh m;
    o.generate(r, m);
    return m;
  }
};

TEST_F(UIOutlineTest, ThreeHundredByEightyWithTheDefaultsHasARadiusOfHalfTheSmallerSide) {
  // The rectangle is centred on the origin, so it spans -150 to 150 and -40 to 40. Half the
  // smaller side is 40, which puts the arc centres at x = -110 and 110 and, as the radius uses up
  // the whole height, at y = 0.
  UIOutline& o = outline({300, 80});

  const engine::UiMesh& m = o.mesh();

  // The first pair starts at the bottom of the bottom-left arc, centred (40, 40) in from the corner.
  expectNear(m.vertices[0].position, {-150 + 40, -40}, "inner");
  expectNear(m.vertices[1].position, {-150 + 40, -40 - 100}, "outer");
  expectNear(o._corners[0], {-110, 0}, "C0");
  expectNear(o._corners[2], {110, 0}, "C2");
}

TEST_F(UIOutlineTest, OneSegmentGivesNineVertexPairsAndSixteenTriangles) {
  UIOutline& o = outline({300, 80});

  const engine::UiMesh& m = o.mesh();

  // Four corners with two samples each give 8 pairs, and the closing pair makes 9, so 18 vertices.
  // The 8 gaps between pairs hold one quad of two triangles each, so 16.
  EXPECT_EQ(m.vertexCount(), 18);
  EXPECT_EQ(m.triangleCount(), 16);
  // Even indices are inner and odd ones outer. A quad joins pair (0, 1) to pair (2, 3) along the
  // diagonal from 0 to 3.
  const std::vector<int> firstQuad{0, 1, 3, 0, 3, 2};
  EXPECT_EQ(std::vector<int>(m.indices.begin(), m.indices.begin() + 6), firstQuad);
  // The last quad ends at vertices 16 and 17 and does not return to 0 and 1. The closing pair sits
  // at the same place but needs u = 1 where the first has u = 0.
  const std::vector<int> lastQuad{14, 15, 17, 14, 17, 16};
  EXPECT_EQ(std::vector<int>(m.indices.end() - 6, m.indices.end()), lastQuad);
}

TEST_F(UIOutlineTest, RectanglesAndSettingsAgainstHandComputedVertices) {
  struct Case {
    const char* what;
    engine::Rect rect;
    float width, radius, bias;
    std::vector<engine::Vec2> inner, outer;  // every pair, the closing one included
  };
  // The path runs from the bottom of the bottom-left arc to its left end, then up and around
  // clockwise. Outer points lie on the same arc centre with radius plus width, so inner {0, 20}
  // with width 10 gives {-10, 20}. In the last case 1000 is cut to half the smaller side, 40 / 2 =
  // 20. Where a straight edge has no length, its two points coincide but both are kept, so the
  // count stays at 9 pairs.
  const Case cases[] = {
      {"200 x 100, radius 20, width 10",
       {0, 0, 200, 100},
       10,
       20,
       0,
       {{20, 0}, {0, 20}, {0, 80}, {20, 100}, {180, 100}, {200, 80}, {200, 20}, {180, 0}, {20, 0}},
       {{20, -10}, {-10, 20}, {-10, 80}, {20, 110}, {180, 110}, {210, 80}, {210, 20}, {180, -10}, {20, -10}}},
      {"a square whose radius is half its side",
       {0, 0, 100, 100},
       100,
       50,
       0.5f,
       {{50, 0}, {0, 50}, {0, 50}, {50, 100}, {50, 100}, {100, 50}, {100, 50}, {50, 0}, {50, 0}},
       {{50, -100}, {-100, 50}, {-100, 50}, {50, 200}, {50, 200}, {200, 50}, {200, 50}, {50, -100}, {50, -100}}},
      {"radius asked above half the side, off the origin",
       {10, 20, 40, 60},
       4,
       1000,
       1,
       {{30, 20}, {10, 40}, {10, 60}, {30, 80}, {30, 80}, {50, 60}, {50, 40}, {30, 20}, {30, 20}},
       {{30, 16}, {6, 40}, {6, 60}, {30, 84}, {30, 84}, {54, 60}, {54, 40}, {30, 16}, {30, 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIOutline& o = outline({1, 1});
    o._outlineWidth = c.width;
    o._cornerRadius = c.radius;
    o._mappingBias = c.bias;

    engine::UiMesh m = ring(o, c.rect);

    ASSERT_EQ(m.vertexCount(), 18);
    for (std::size_t k = 0; k < 9; ++k) {
      expectNear(m.vertices[2 * k].position, c.inner[k], "inner " + std::to_string(k));
      expectNear(m.vertices[2 * k + 1].position, c.outer[k], "outer " + std::to_string(k));
      EXPECT_EQ(m.vertices[2 * k].uv0.y, 0.f);
      EXPECT_EQ(m.vertices[2 * k + 1].uv0.y, 1.f);
    }
  }
}

TEST_F(UIOutlineTest, UGrowsWithPathLengthOnTheMappingRadiusAndReachesOneAtTheClosingPair) {
  for (int segments : {1, 2, 5}) {
    SCOPED_TRACE(segments);
    UIOutline& o = outline({1, 1});
    o._cornerSegments = segments;
    o._outlineWidth = 10;
    o._cornerRadius = 20;
    o._mappingBias = 0.25f;

    engine::UiMesh m = ring(o, {0, 0, 200, 100});

    // The arc length is measured on radius 20 + 10 * 0.25 = 22.5, the straight edges on the sides
    // less two radii: 100 - 40 = 60 and 200 - 40 = 160. The whole path is 440 + 141.37 = 581.37;
    // with one segment the second pair lies 35.34 along it, at u = 0.0608.
    const float r = 20, mr = r + 10 * 0.25f, e0 = 60, e1 = 160;
    const float length = 2 * e0 + 2 * e1 + 2 * kPi * mr;
    const float arc = 2 * kPi * mr / 4 / static_cast<float>(segments);
    const float edges[4] = {e0, e1, e0, e1};
    float want = 0;
    int pair = 0;
    for (int c = 0; c < 4; ++c)
      for (int j = 0; j <= segments; ++j, ++pair) {
        EXPECT_NEAR(m.vertices[2 * pair].uv0.x, want / length, 1e-5f) << "pair " << pair;
        EXPECT_EQ(m.vertices[2 * pair + 1].uv0.x, m.vertices[2 * pair].uv0.x);
        // Inside a corner the step to the next pair is one arc piece; after the corner's last
        // sample it is the straight edge that follows, the left side first.
        want += j < segments ? arc : edges[c];
      }
    // After the loops `pair` is the index of the closing pair, so this is the last ordinary
    // sample. It stays below 1 by the length of the final edge, and the closing pair must then be
    // exactly 1, free of summing error.
    EXPECT_LT(m.vertices[2 * pair - 2].uv0.x, 1.f);
    EXPECT_EQ(m.vertices[2 * pair].uv0.x, 1.f);
    EXPECT_EQ(m.vertices[2 * pair + 1].uv0.x, 1.f);
    EXPECT_EQ(m.vertexCount(), 2 * (pair + 1));
  }
}

TEST_F(UIOutlineTest, TheFillAddsACentreToEverySampleAndClosesWithACentreCopyAtOneOne) {
  UIOutline& o = outline({1, 1});
  o._fillCenter = true;

  engine::UiMesh m = ring(o, {0, 0, 200, 100});

  ASSERT_EQ(m.vertexCount(), 27);
  // With the fill a sample takes three vertices, inner, outer and centre, so 9 samples make 27 and
  // the centre is at 3k + 2.
  for (int k = 0; k < 9; ++k) expectNear(m.vertices[3 * k + 2].position, {100, 50}, "centre " + std::to_string(k));
  // The closing centre has v = 1, unlike the first centre, which has v = 0. The inner vertex of
  // the closing sample keeps v = 0.
  EXPECT_EQ(m.vertices[26].uv0, (engine::Vec2{1, 1}));
  EXPECT_EQ(m.vertices[24].uv0, (engine::Vec2{1, 0}));
  EXPECT_EQ(m.vertices[25].uv0, (engine::Vec2{1, 1}));
  EXPECT_EQ(m.vertices[2].uv0, (engine::Vec2{0, 0}));
  ASSERT_EQ(m.triangleCount(), 32);
  // The first six indices are the ring's quad with a stride of 3. Then come 2, 0, 3, the wedge to
  // the centre, and 2, 3, 5, which has no area because 2 and 5 are both the centre.
  const std::vector<int> firstGroup{0, 1, 4, 0, 4, 3, 2, 0, 3, 2, 3, 5};
  EXPECT_EQ(std::vector<int>(m.indices.begin(), m.indices.begin() + 12), firstGroup);
  const std::vector<int> lastGroup{21, 22, 25, 21, 25, 24, 23, 21, 24, 23, 24, 26};
  EXPECT_EQ(std::vector<int>(m.indices.end() - 12, m.indices.end()), lastGroup);
}

TEST_F(UIOutlineTest, EveryVertexHasTheGraphicsColourAsEightBitRgba) {
  UIOutline& o = outline({300, 80});
  o.color = {1, 0.5f, 0, 0.25f};

  const engine::UiMesh& m = o.mesh();

  // The channels are rounded, not cut off: 0.5 * 255 = 127.5 becomes 128 and 0.25 * 255 = 63.75
  // becomes 64.
  for (const engine::UiVertex& v : m.vertices) EXPECT_EQ(v.color, (engine::Color32{255, 128, 0, 64}));
}

TEST_F(UIOutlineTest, TheMappingBiasIsClampedToTheRing) {
  struct Case {
    float bias, same;
  };
  // A value outside 0 to 1 must give the same texture coordinates as the nearest end. The
  // comparison is exact, since both rings should run through identical arithmetic once the bias is
  // clamped.
  for (Case c : {Case{2.f, 1.f}, Case{-1.f, 0.f}}) {
    UIOutline& a = outline({1, 1});
    UIOutline& b = outline({1, 1});
    a._mappingBias = c.bias;
    b._mappingBias = c.same;

    engine::UiMesh ma = ring(a, {0, 0, 200, 100}), mb = ring(b, {0, 0, 200, 100});

    for (int k = 0; k < ma.vertexCount(); ++k) EXPECT_EQ(ma.vertices[k].uv0, mb.vertices[k].uv0) << c.bias;
  }
}

TEST_F(UIOutlineTest, CornerSegmentsBelowOneAreRefusedByTheCheckAndCountAsOneWhenSetInCode) {
  UIOutline& o = outline({300, 80});
  EXPECT_EQ(o.configurationProblem(), "");
  // The arc is divided by the number of segments, so 0 would give infinite or undefined positions;
  // hence the finite checks. The 18 vertices show that the generator worked with one segment.
  for (int bad : {0, -3}) {
    o._cornerSegments = bad;
    EXPECT_NE(o.configurationProblem(), "") << bad;

    engine::UiMesh m = ring(o, {0, 0, 300, 80});

    ASSERT_EQ(m.vertexCount(), 18);
    for (const engine::UiVertex& v : m.vertices) {
      EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
      EXPECT_TRUE(std::isfinite(v.uv0.x));
    }
  }
}

TEST_F(UIOutlineTest, AnEmptyRectangleWithNoWidthKeepsUAtZeroUntilTheClosingPair) {
  UIOutline& o = outline({0, 0});
  o._outlineWidth = 0;

  const engine::UiMesh& m = o.mesh();

  ASSERT_EQ(m.vertexCount(), 18);
  // The path has no length here, so distance over length would be 0 / 0. The first 16 vertices
  // must hold a plain 0, and only the closing pair, 16 and 17, gets its fixed 1.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(m.vertices[k].uv0.x, 0.f) << k;
  EXPECT_EQ(m.vertices[16].uv0.x, 1.f);
  EXPECT_EQ(m.vertices[17].uv0.x, 1.f);
  for (const engine::UiVertex& v : m.vertices) expectNear(v.position, {0, 0}, "at the centre");
}

TEST_F(UIOutlineTest, TheMeshIsRebuiltWhenTheRectangleChangesSizeAndOnlyThen) {
  UIOutline& o = outline({300, 80});
  auto* rt = o.object().getComponent<engine::RectTransform>();
  o.mesh();
  ASSERT_EQ(o.rebuilds(), 1);
  // Taking the flag also clears it, which is why the same call returns false below until another
  // rebuild sets it.
  ASSERT_TRUE(o.takeMaterialDirty());

  o.mesh();
  // Moving the rectangle leaves its size alone, and the vertices are relative to the rectangle, so
  // the stored mesh is still right.
  rt->setAnchoredPosition({40, 40});
  o.mesh();
  EXPECT_EQ(o.rebuilds(), 1);
  EXPECT_FALSE(o.takeMaterialDirty());

  rt->sizeDelta = {200, 80};
  const engine::UiMesh& m = o.mesh();

  EXPECT_EQ(o.rebuilds(), 2);
  EXPECT_TRUE(o.takeMaterialDirty());
  // The height is still 80, so the radius stays 40 and only the left edge has moved, from -150 to
  // -100.
  expectNear(m.vertices[0].position, {-100 + 40, -40}, "rebuilt for 200 x 80");
}

TEST_F(UIOutlineTest, WithoutATextureTheRingUsesTheUisDefaultWhite) {
  UIOutline& o = outline({300, 80});
  EXPECT_EQ(o.mainTexture(), engine::MeshGraphic::whiteTexture());
  EXPECT_EQ(o.mainTexture()->getPixel(0, 0), (engine::Color32{255, 255, 255, 255}));

  auto own = std::make_shared<engine::Texture>("ring", 8, 2);
  // Assigned after the default was already handed out, so the texture is looked up at each request
  // and not fixed by the first one.
  o.m_Texture = own;

  EXPECT_EQ(o.mainTexture(), own);
}

TEST_F(UIOutlineTest, TheMarkerHasNoFields) {
  const engine::ClassInfo* info = engine::Registry::global().find("NotesUIOutline");
  // Stops here if the class is not registered under this name; the empty lists below would
  // otherwise be read through a null pointer.
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->fields.empty());
  EXPECT_TRUE(info->ops.empty());
  EXPECT_FALSE(info->check);
}

}  // namespace
}  // namespace minigames
