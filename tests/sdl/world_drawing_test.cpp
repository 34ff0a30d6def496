// The world pass on SDL's software renderer: where a sprite's corners land
// under flips, mirroring scale and rotation, the culling mask, sorting, and
// the camera's background.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/sprite_display.h"
#include "sdl_fixture.h"

namespace {

using engine::Color32;

constexpr Color32 kWorldRed{255, 0, 0, 255}, kWorldBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// 64 x 64 texels in four blocks: red top left, blue bottom right, white
// elsewhere (row 0 is the bottom).
std::shared_ptr<engine::Sprite> cornerSprite() {
  auto t = std::make_shared<engine::Texture>("corners", 64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) t->setPixel(x, y, x < 32 && y >= 32 ? kWorldRed : x >= 32 && y < 32 ? kWorldBlue : kWhite);
  auto s = std::make_shared<engine::Sprite>();
  s->name = "corners";
  s->texture = t;
  s->rect = {0, 0, 64, 64};
  s->pixelsPerUnit = 0.32f;  // 200 world units: 200 screen pixels under the camera below
  return s;
}

class WorldDrawing : public testing::Test {
 protected:
  void SetUp() override {
    auto& cam = h_->createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    camera_ = &cam.addComponent<engine::Camera>();
    camera_->orthographicSize = 360;  // one world unit per pixel
    camera_->backgroundColor = {0, 1, 0, 1};
  }
  engine::SpriteDisplay& sprite(const std::string& name, engine::Vec3 at) {
    auto& o = h_->createObject(name);
    o.transform().setPosition(at);
    auto& sd = o.addComponent<engine::SpriteDisplay>();
    sd.sprite = cornerSprite();
    return sd;
  }
  // The colour 50 px into the quadrant of a 200 px sprite centred on the screen.
  Color32 quadrant(int dx, int dy) { return screen_.pixel(640 + dx * 50, 360 + dy * 50); }

  harness::Harness h_{sdltest::bundledConfig()};
  sdltest::SoftwareScreen screen_;
  engine::Camera* camera_ = nullptr;
};

TEST_F(WorldDrawing, TheRedCornerLandsWhereTheTransformPutsIt) {
  struct Case {
    const char* what;
    engine::Vec3 scale;
    float rotation;
    bool flipX, flipY;
    int redX, redY;  // quadrant of the red texel: -1 left / bottom, +1 right / top
  };
  const Case cases[] = {
      {"plain", {1, 1, 1}, 0, false, false, -1, 1},
      {"flipX", {1, 1, 1}, 0, true, false, 1, 1},
      {"flipY", {1, 1, 1}, 0, false, true, -1, -1},
      {"scale x -1", {-1, 1, 1}, 0, false, false, 1, 1},
      {"scale y -1", {1, -1, 1}, 0, false, false, -1, -1},
      {"turned 90 degrees", {1, 1, 1}, 90, false, false, -1, -1},
      {"turned 180 degrees", {1, 1, 1}, 180, false, false, 1, -1},
      {"turned -90 degrees", {1, 1, 1}, -90, false, false, 1, 1},
  };
  engine::SpriteDisplay& sd = sprite("Corners", {0, 0, 0});
  for (const auto& c : cases) {
    sd.transform().setLocalScale(c.scale);
    sd.transform().setLocalEulerAngles({0, 0, c.rotation});
    sd.flipX = c.flipX;
    sd.flipY = c.flipY;

    screen_.draw(h_.runtime());

    EXPECT_LE(sdltest::colourDistance(quadrant(c.redX, c.redY), kWorldRed), 8)
        << c.what << ": expected red at quadrant (" << c.redX << ", " << c.redY << "), got "
        << sdltest::describe(quadrant(c.redX, c.redY));
    EXPECT_LE(sdltest::colourDistance(quadrant(-c.redX, -c.redY), kWorldBlue), 8)
        << c.what << ": expected blue opposite, got " << sdltest::describe(quadrant(-c.redX, -c.redY));
  }
}

TEST_F(WorldDrawing, TheCullingMaskHidesLayersAndTheBackgroundShows) {
  engine::SpriteDisplay& sd = sprite("Corners", {0, 0, 0});
  sd.object().setLayer(10);

  camera_->cullingMask = 1023;
  screen_.draw(h_.runtime());
  EXPECT_EQ(sdltest::describe(quadrant(-1, 1)), sdltest::describe({0, 255, 0, 255}));

  camera_->cullingMask = 2047;
  screen_.draw(h_.runtime());
  EXPECT_LE(sdltest::colourDistance(quadrant(-1, 1), kWorldRed), 8);
}

TEST_F(WorldDrawing, HigherSortingOrderDrawsOverAndThenTheNearerOne) {
  struct Case {
    const char* what;
    int orderA, orderB;
    float zA, zB;
    bool aOnTop;
  };
  const Case cases[] = {
      {"higher order wins", 1, 0, 0, 0, true},
      {"higher order wins over a nearer one", 0, 1, -5, 0, false},
      {"same order: the nearer (smaller z) is drawn last", 0, 0, -1, 1, true},
      {"same order: the nearer wins whatever the creation order", 0, 0, 2, -2, false},
  };
  engine::SpriteDisplay& a = sprite("A", {0, 0, 0});
  engine::SpriteDisplay& b = sprite("B", {0, 0, 0});
  a.color = {1, 0, 0, 1};
  b.color = {0, 0, 1, 1};
  for (const auto& c : cases) {
    a.sortingOrder = c.orderA;
    b.sortingOrder = c.orderB;
    a.transform().setPosition({0, 0, c.zA});
    b.transform().setPosition({0, 0, c.zB});

    screen_.draw(h_.runtime());

    // The top-right texel is white, so it shows the display's own tint.
    Color32 seen = quadrant(1, 1);
    EXPECT_EQ(sdltest::describe(seen), sdltest::describe(c.aOnTop ? kWorldRed : kWorldBlue)) << c.what;
  }
}

}  // namespace
