/*
 * Loads a cover whose 40 x 40 texture is rubbed out by pointer strokes, and compares the pixels
 * with alpha 0 to discs worked out independently here. A press goes from world point to collider
 * hit to texture pixel, and the eraser joins it to the previous pixel of the same stroke. `at`
 * converts pixels to world points, `erased` reads the result and `disc` states the expected shape.
 * Further tests cover the private texture copy, the mapping function `pixelUnder` and the scene
 * check that refuses unusable covers.
 */
#include <climits>
#include <set>
#include <utility>

#include "engine/physics/collider.h"
#include "engine/scene/scene_loader.h"
#include "engine/render/sprite_display.h"
#include "minigames/delete_sprite.h"
#include "minigames_fixture.h"

namespace minigames {
namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr int kSide = 40;  // texture pixels; the cover is 4 x 4 world units, 10 pixels a unit

// A 40 x 40 cover at the origin, scaled so one texture pixel is 0.1 world units.
class DeleteSpriteTest : public test::MinigamesTest {
 protected:
  // `more` adds objects to the same scene after the cover. Building again loads a new scene, so
  // `eraser` is looked up afresh and pointers taken from the earlier scene must not be kept.
  void build(int radius, std::function<void(engine::Runtime&)> more = {}) {
    loadBuilt("Scratch", [=](engine::Runtime& rt) {
      test::addMainCamera(rt);
      auto sprite = test::addPicture(rt, "cover", kSide, kSide);
      auto& o = rt.createObject("Cover");
      o.transform().setLocalScale({10, 10, 1});
      o.addComponent<engine::SpriteDisplay>().sprite = sprite;
      // The size is local: 0.4 scaled by 10 gives the 4 world units that the picture also spans,
      // so collider and picture map alike.
      o.addComponent<engine::BoxCollider>().size = {0.4f, 0.4f};
      o.addComponent<DeleteSprite>().erSize = radius;
      if (more) more(rt);
    });
    eraser = h->find("Cover")->getComponent<DeleteSprite>();
  }
  // The world point at the centre of texture pixel (x, y); any x, y.
  static engine::Vec3 at(double x, double y) {
    // Pixel 20 gives -2 + 20.5 * 0.1 = 0.05. Aiming at pixel centres keeps float error from
    // tipping a point into the neighbouring pixel.
    return {static_cast<float>(-2 + (x + 0.5) * 0.1), static_cast<float>(-2 + (y + 0.5) * 0.1), 0};
  }
  Pixels erased() const {
    Pixels out;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (eraser->m_Texture->getPixel(x, y).a == 0) out.insert({x, y});
    return out;
  }
  // The disc of a tap as the eraser defines it: the half-open box, then the distance.
  static Pixels disc(int cx, int cy, int r) {
    Pixels out;
    // The box takes in `cy - r` but leaves out `cy + r`, so the shape is not symmetric. Keep `r`
    // small here: the sums and squares are plain int, which is why the huge-radius test counts
    // pixels instead of calling this.
    for (int y = std::max(0, cy - r); y < std::min(kSide, cy + r); ++y)
      for (int x = std::max(0, cx - r); x < std::min(kSide, cx + r); ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) out.insert({x, y});
    return out;
  }
  static Pixels unite(Pixels a, const Pixels& b) {
    a.insert(b.begin(), b.end());
    return a;
  }
  // Needs both frames: the first draws the press, the second lets the eraser see the release and
  // end the stroke, so the next tap is not joined to this one.
  void tap(int x, int y) {
    h.pressWorld(at(x, y));
    h.frame();
    h.releaseWorld(at(x, y));
    h.frame();
  }

  DeleteSprite* eraser = nullptr;
};

TEST_F(DeleteSpriteTest, ATapClearsTheDiscInsideTheHalfOpenBox) {
  build(5);

  tap(20, 20);

  EXPECT_EQ(erased(), disc(20, 20, 5));
  EXPECT_TRUE(erased().count({15, 20}));
  // (25, 20) is at distance 5, within the radius, but the box stops at x = 24. Its mirror (15, 20)
  // is the first column of the box and goes.
  EXPECT_FALSE(erased().count({25, 20})) << "the pixel erSize to the right stays";
  EXPECT_FALSE(erased().count({20, 25})) << "the pixel erSize above stays";
  EXPECT_FALSE(eraser->Drawing);
}

TEST_F(DeleteSpriteTest, AFastSwipeLeavesAContinuousBand) {
  build(3);

  h.pressWorld(at(5, 10));
  h.frame();
  // Jumps 30 pixels across in a single frame, so two separate discs of radius 3 would leave a wide
  // gap.
  h.moveWorld(at(35, 30));
  h.frame();

  for (int x = 5; x <= 35; ++x) {
    // Integer division gives the row on the line, rounded down: x = 20 gives 10 + 300 / 30 = 20,
    // and x = 6 still gives 10.
    int y = 10 + (x - 5) * 20 / 30;
    EXPECT_TRUE(erased().count({x, y})) << "gap at " << x << ", " << y;
  }
  EXPECT_FALSE(erased().count({5, 30})) << "far from the band";
  EXPECT_EQ(eraser->lastPos, (PixelPoint{35, 30}));
}

TEST_F(DeleteSpriteTest, AFingerHeldStillClearsOnlyTheDisc) {
  build(4);

  h.pressWorld(at(12, 17));
  // The later frames draw from a pixel to itself, which must neither widen the disc nor end the
  // stroke.
  h.frames(4);

  EXPECT_EQ(erased(), disc(12, 17, 4));
  EXPECT_TRUE(eraser->Drawing);
}

TEST_F(DeleteSpriteTest, LeavingAndComingBackWhileHeldDrawsTheStraightBand) {
  build(2);

  h.pressWorld(at(5, 20));
  h.frame();
  h.moveWorld(at(-30, 20));  // off the picture: nothing under the pointer
  h.frame();
  EXPECT_TRUE(eraser->Drawing);
  h.moveWorld(at(34, 20));
  h.frame();

  for (int x = 5; x <= 34; ++x) EXPECT_TRUE(erased().count({x, 20})) << "gap at " << x;
  // Four rows above the band, out of reach of radius 2.
  EXPECT_FALSE(erased().count({20, 24}));
}

TEST_F(DeleteSpriteTest, NoBandJoinsTwoStrokes) {
  struct Case {
    const char* name;
    bool releaseAndPressBetweenTwoFrames;
    bool pressOffThePicture;
  };
  for (Case c : {Case{"release, a frame, press elsewhere", false, false},
                 Case{"release and press between the same two frames", true, false},
                 Case{"press off the picture, then slide on", false, true}}) {
    SCOPED_TRACE(c.name);
    build(3);
    h.pressWorld(at(5, 20));
    h.frame();
    h.releaseWorld(at(5, 20));
    // Skipping this frame makes release and new press arrive together, so the eraser never gets a
    // frame with the pointer up and must still notice that a new stroke began.
    if (!c.releaseAndPressBetweenTwoFrames) h.frame();

    if (c.pressOffThePicture) {
      // Pixel 60 lies at world x = 4.05, beyond the cover's edge at 2, so the stroke starts with
      // no pixel to join to.
      h.pressWorld(at(60, 20));
      h.frame();
      h.moveWorld(at(34, 20));
    } else {
      h.pressWorld(at(34, 20));
    }
    h.frame();

    EXPECT_EQ(erased(), unite(disc(5, 20, 3), disc(34, 20, 3)));
    // Lifts the pointer so that the next case starts without a press held over from this one.
    h.releaseWorld(at(34, 20));
    h.frame();
  }
}

TEST_F(DeleteSpriteTest, ARadiusOfZeroClearsNothingOnATap) {
  build(0);

  tap(20, 20);

  // The half-open box from 20 to 20 holds no pixel, so even the centre, at distance 0, stays.
  EXPECT_EQ(erased(), Pixels{});
}

TEST_F(DeleteSpriteTest, StrokesAtTheEdgeClipToThePicture) {
  build(6);

  // The box from -6 up to 6 is cut to columns and rows 0 to 5; the tap at 39 is cut on its far
  // side in the same way.
  tap(0, 0);
  tap(39, 39);

  EXPECT_EQ(erased(), unite(disc(0, 0, 6), disc(39, 39, 6)));
}

TEST_F(DeleteSpriteTest, AHugeRadiusClearsEverythingWithoutOverflow) {
  // 20 + INT_MAX and the square of the radius both exceed an int, so the eraser has to limit or
  // widen them before use.
  build(INT_MAX);

  tap(20, 20);

  EXPECT_EQ(erased().size(), static_cast<std::size_t>(kSide * kSide));
  EXPECT_FLOAT_EQ(eraser->erasedFraction(), 1.f);
}

TEST_F(DeleteSpriteTest, AHitOnAnotherColliderMapsThroughItsBoxAndStaysInside) {
  // A wider collider drawn on top: the hit maps through its box (40 world
  // units wide), so points far from the picture come out of range.
  build(3, [](engine::Runtime& rt) {
    auto& big = rt.createObject("Board");
    // The lower z puts the board in front, so it takes the hit even where the cover lies beneath.
    big.transform().setLocalPosition({0, 0, -1});
    big.addComponent<engine::BoxCollider>().size = {40, 4};
  });

  h.pressWorld({-19.5f, 0.05f, 0});  // 0.5 of 40 units: pixel 0 of the board's box
  h.frame();
  // 39.5 of 40 units gives pixel 39. The height is 4 units as for the cover, so y = 0.05 still
  // means row 20.
  h.moveWorld({19.5f, 0.05f, 0});
  h.frame();

  ASSERT_EQ(h->physics().raycast({19.5f, 0.05f}, {0, 0}, 0).collider->object().name(), "Board");
  for (int x = 0; x < kSide; ++x) EXPECT_TRUE(erased().count({x, 20})) << x;
  EXPECT_FALSE(erased().count({20, 24}));
}

TEST_F(DeleteSpriteTest, TheSharedTextureAssetIsUnchanged) {
  build(8);
  auto shared = h->assets().texture("cover");
  // `auto` makes this a copy, so it keeps the old pixels whatever the tap does to the texture.
  auto before = shared->pixels();

  tap(20, 20);

  EXPECT_EQ(shared->pixels(), before);
  EXPECT_NE(eraser->m_Texture, shared);
  EXPECT_EQ(h->find("Cover")->getComponent<engine::SpriteDisplay>()->sprite->texture, eraser->m_Texture);
  EXPECT_FALSE(erased().empty());
}

TEST_F(DeleteSpriteTest, TheCopyIsBilinearClampedAndShowsTheOldRectangleCentred) {
  build(8);

  auto sprite = h->find("Cover")->getComponent<engine::SpriteDisplay>()->sprite;

  EXPECT_EQ(eraser->m_Texture->filter, engine::TextureFilter::Bilinear);
  EXPECT_EQ(eraser->m_Texture->wrap, engine::TextureWrap::Clamp);
  EXPECT_EQ(sprite->rect, (engine::Rect{0, 0, kSide, kSide}));
  EXPECT_EQ(sprite->pivot, (engine::Vec2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100.f);
}

TEST_F(DeleteSpriteTest, AStrokeMarksOnlyItsBoxAsChanged) {
  build(3);
  // Drops the changes recorded so far, so that the area read below comes from the tap alone.
  eraser->m_Texture->changesTaken();

  tap(10, 12);

  // Starts at 10 - 3 and 12 - 3, and is 2 * 3 wide and high, because the box leaves out its upper
  // ends.
  EXPECT_EQ(eraser->m_Texture->changedArea(), (engine::PixelRect{7, 9, 6, 6}));
}

TEST_F(DeleteSpriteTest, AZeroSizeColliderIsRefusedWithOneLine) {
  build(3);
  h->find("Cover")->getComponent<engine::BoxCollider>()->size = {0, 0.4f};
  h->find("Cover")->getComponent<engine::BoxCollider>()->shapeChanged();
  // Fills in the hit by hand and calls `UpdateTexture` directly, as a pointer could hardly hit a
  // box of no width. The second call shows that the complaint is not repeated.
  eraser->hit.collider = h->find("Cover")->getComponent<engine::BoxCollider>();
  eraser->hit.point = {0, 0};
  h.clearLogs();

  eraser->UpdateTexture();
  eraser->UpdateTexture();

  EXPECT_EQ(erased(), Pixels{});
  EXPECT_EQ(h.logs().size(), 1u);
  EXPECT_TRUE(h.loggedContaining("has no size"));
}

TEST(PixelUnder, RefusesABoxWithoutSizeAndHoldsFarPoints) {
  EXPECT_FALSE(pixelUnder({0, 0}, {0, 0, 0, 1}, 10, 10));
  // A NaN height fails every ordered comparison, so a plain "at most zero" test would let it
  // through to the division.
  EXPECT_FALSE(pixelUnder({0, 0}, {0, 0, 1, std::nanf("")}, 10, 10));
  EXPECT_EQ(*pixelUnder({0.55f, 0.25f}, {0, 0, 1, 1}, 10, 10), (PixelPoint{5, 2}));
  // -0.05 * 10 = -0.5 becomes 0; rounding down would give -1.
  EXPECT_EQ(*pixelUnder({-0.05f, 0}, {0, 0, 1, 1}, 10, 10), (PixelPoint{0, 0})) << "truncated towards zero";
  // The quotient is far beyond a float's range, so it is held at a limit that still fits an int;
  // converting it unheld would be undefined.
  EXPECT_EQ(pixelUnder({1e30f, 0}, {0, 0, 1e-30f, 1}, 10, 10)->x, 1 << 30);
}

// The rules `playnest check` holds a cover to, beyond its field types.
class DeleteSpriteCheckTest : public test::MinigamesTest {
 protected:
  // Loads a one-object scene from the given JSON and returns what the class's own check says,
  // empty when it accepts. The parts are copied because the type names have to be added to them.
  std::string refusal(const engine::Json& eraser, const engine::Json& collider, const char* sprite = "cover") {
    test::addPicture(h.runtime(), "cover", 40, 40);
    auto part = std::make_shared<engine::Sprite>(*h->assets().sprite("cover"));
    part->name = "cover_part";
    // The left half of the texture, which makes it a valid sprite that does not cover its whole
    // texture.
    part->rect = {0, 0, 20, 40};
    h->assets().add(part);
    engine::Json e = eraser, c = collider;
    e["type"] = "DeleteSprite";
    c["type"] = "BoxCollider";
    engine::Json scene = {
        {"objects", {{{"name", "Cover"}, {"components", {{{"type", "SpriteDisplay"}, {"sprite", sprite}}, c, e}}}}}};
    engine::SceneLoader(h.runtime()).load(scene, "Scratch.json");
    auto* component = h->find("Cover")->getComponent<DeleteSprite>();
    return component->classInfo()->check(*component);
  }
};

TEST_F(DeleteSpriteCheckTest, RefusesWhatCannotWork) {
  struct Case {
    const char* name;
    engine::Json eraser, collider;
    const char* sprite;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {"a good cover", {{"erSize", 12}}, {{"size", {0.4, 0.4}}}, "cover", ""},
      {"radius 0", {{"erSize", 0}}, {{"size", {0.4, 0.4}}}, "cover", ""},
      {"negative radius",
       {{"erSize", -1}},
       {{"size", {0.4, 0.4}}},
       "cover",
       "key 'erSize': the brush radius cannot be negative"},
      {"zero-size collider",
       {{"erSize", 4}},
       {{"size", {0, 0.4}}},
       "cover",
       "BoxCollider: a collider of zero size cannot map the picture's pixels"},
      {"part of an atlas",
       {{"erSize", 4}},
       {{"size", {0.4, 0.4}}},
       "cover_part",
       "the SpriteDisplay's sprite 'cover_part' is a part of its texture; the cover needs a sprite of a whole texture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal(c.eraser, c.collider, c.sprite), c.message);
    // The cases share one runtime and reuse the name "Cover", so the old objects must be gone
    // before the next lookup by name.
    for (auto* o : h->allObjects()) h->destroy(*o);
    h.frame();
  }
}

}  // namespace
}  // namespace minigames
