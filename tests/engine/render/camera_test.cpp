// Cameras: screen and world conversion, culling by display layer, the main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/render/camera.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_loader.h"
#include "engine/render/sprite_display.h"
#include "harness/harness.h"

using namespace engine;

namespace {

std::string cameraStr(Vec3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

class CameraTest : public ::testing::Test {
 protected:
  // The tag defaults to the one mainCamera looks for, so a camera that should not be found needs
  // another tag.
  Camera& makeCamera(const std::string& name, Vec3 position, const std::string& tag = "MainCamera") {
    auto& o = h->createObject(name);
    o.setTag(tag);
    o.transform().setPosition(position);
    return o.addComponent<Camera>();
  }
  harness::Harness h;
};

TEST_F(CameraTest, ScreenPointsMapToTheOrthographicViewAndBack) {
  struct Case {
    const char* name;
    Vec3 position;
    float size;
    Rect viewport;
    float rotation;
    Vec2 screen;
    Vec3 world;  // expected
  };
  // The orthographic size is half the view's height, and the width follows from the aspect ratio:
  // 5 * 1280 / 720 is about 8.89 units.
  const float halfWidth = 5.f * 1280 / 720;
  // Screen points count from the bottom left, and a result without a given depth keeps the
  // camera's own z. In the left half viewport, pixel 640 is the right edge of a 640 by 720 view,
  // so x is 5 * 640 / 720, about 4.44. In the turned case the top centre lies at (0, 5) before
  // rotation, and 90 degrees counterclockwise takes it to (-5, 0).
  const Case cases[] = {
      {"centre", {0, 0, -10}, 5, {0, 0, 1, 1}, 0, {640, 360}, {0, 0, -10}},
      {"top right corner", {0, 0, -10}, 5, {0, 0, 1, 1}, 0, {1280, 720}, {halfWidth, 5, -10}},
      {"bottom left, moved camera", {20.16f, -0.3f, -10}, 5, {0, 0, 1, 1}, 0, {0, 0}, {20.16f - halfWidth, -5.3f, -10}},
      {"larger size", {0, 0, -10}, 10, {0, 0, 1, 1}, 0, {640, 720}, {0, 10, -10}},
      // The left half of the screen shows a view half as wide at the same height.
      {"left half viewport", {0, 0, -10}, 5, {0, 0, 0.5f, 1}, 0, {640, 360}, {5.f * 640 / 720, 0, -10}},
      {"turned a quarter", {0, 0, -10}, 5, {0, 0, 1, 1}, 90, {640, 720}, {-5, 0, -10}},
  };
  for (const Case& c : cases) {
    Camera& cam = makeCamera(c.name, c.position);
    cam.orthographicSize = c.size;
    cam.viewport = c.viewport;
    cam.transform().setRotationZ(c.rotation);

    Vec3 w = cam.screenToWorld(c.screen);
    // Feeds the computed point rather than the expected one back in, so the two conversions are
    // checked as inverses of each other.
    Vec2 back = cam.worldToScreen(w);

    EXPECT_NEAR(w.x, c.world.x, 1e-3) << c.name << ": expected " << cameraStr(c.world) << ", got " << cameraStr(w);
    EXPECT_NEAR(w.y, c.world.y, 1e-3) << c.name << ": expected " << cameraStr(c.world) << ", got " << cameraStr(w);
    EXPECT_NEAR(w.z, c.world.z, 1e-5) << c.name;
    EXPECT_NEAR(back.x, c.screen.x, 1e-2) << c.name << ": round trip";
    EXPECT_NEAR(back.y, c.screen.y, 1e-2) << c.name << ": round trip";
    h->destroy(cam.object());
    h.frame();
  }
}

TEST_F(CameraTest, DepthOnlyMovesTheZOfTheResult) {
  Camera& cam = makeCamera("cam", {3, 4, -10});

  Vec3 flat = cam.screenToWorld(Vec2{100, 200});
  // The third component is a distance in front of the camera: -10 + 10 puts the point at z 0. The
  // view is orthographic, so x and y do not change with distance.
  Vec3 deep = cam.screenToWorld(Vec3{100, 200, 10});

  EXPECT_FLOAT_EQ(deep.x, flat.x);
  EXPECT_FLOAT_EQ(deep.y, flat.y);
  EXPECT_FLOAT_EQ(deep.z, 0.f);
}

TEST_F(CameraTest, CullingMaskSelectsDisplayLayers) {
  struct Case {
    int mask;
    int layer;
    bool drawn;
  };
  // Layer n is drawn when bit n of the mask is set. 1023 holds bits 0 to 9 and 2047 adds bit 10,
  // so layer 10 tells them apart. A mask of -1 has all 32 bits set, yet layers 32 and -1 are still
  // not drawn, because they name no bit.
  const Case cases[] = {{-1, 0, true},    {-1, 31, true},   {1023, 9, true},  {1023, 10, false},
                        {2047, 10, true}, {2047, 11, false}, {0, 0, false},   {1 << 5, 5, true},
                        {1 << 5, 4, false}, {-1, 32, false},  {-1, -1, false}};
  Camera& cam = makeCamera("cam", {0, 0, -10});
  for (const Case& c : cases) {
    cam.cullingMask = c.mask;
    EXPECT_EQ(cam.draws(c.layer), c.drawn) << "mask " << c.mask << " layer " << c.layer;
  }
}

// The cameras are created in the order in which they are considered, with the unsuitable ones
// first. Each of those fails exactly one condition: the tag, being enabled, or the object being
// active.
TEST_F(CameraTest, MainCameraIsTheFirstEnabledActiveCameraTaggedMainCamera) {
  Camera& untagged = makeCamera("untagged", {}, "Untagged");
  Camera& disabled = makeCamera("disabled", {});
  Camera& hidden = makeCamera("hidden", {});
  Camera& main = makeCamera("main", {});
  Camera& later = makeCamera("later", {});
  disabled.setEnabled(false);
  hidden.object().setActive(false);
  (void)untagged;
  (void)later;

  // Both main and later qualify here, so the earlier one must win.
  EXPECT_EQ(h->mainCamera(), &main);
  main.setEnabled(false);
  EXPECT_EQ(h->mainCamera(), &later);
  later.object().setActive(false);
  // With no suitable camera left the result is null, not a disabled or hidden camera.
  EXPECT_EQ(h->mainCamera(), nullptr);
}

TEST_F(CameraTest, PixelSizeFollowsTheViewportAndTheScreen) {
  Camera& cam = makeCamera("cam", {});
  // The values are x, y, width and height as fractions of the screen: 0.5 * 1280 gives 640 pixels
  // and 0.25 * 720 gives 180.
  cam.viewport = {0.5f, 0, 0.5f, 0.25f};

  EXPECT_EQ(cam.pixelWidth(), 640);
  EXPECT_EQ(cam.pixelHeight(), 180);
  // The camera is not touched again, so its pixel size must be worked out from the current screen
  // size: 960 by 270.
  h->setScreenSize(1920, 1080);
  EXPECT_EQ(cam.pixelWidth(), 960);
  EXPECT_EQ(cam.pixelHeight(), 270);
  // The view's left edge sits at the viewport's left edge.
  EXPECT_NEAR(cam.screenToWorld(Vec2{960, 135}).x, -cam.orthographicSize * 960.f / 270.f, 1e-3);
}

TEST_F(CameraTest, SpriteBoundsFollowPivotScaleAndFlip) {
  auto tex = std::make_shared<Texture>("t", 200, 100);
  // 200 by 100 pixels at 100 pixels per unit make a sprite of 2 by 1 units. The pivot lies a
  // quarter of the way from the left and halfway up.
  auto sprite = std::make_shared<Sprite>(Sprite{"s", tex, {0, 0, 200, 100}, {0.25f, 0.5f}, 100.f});
  auto& o = h->createObject("picture");
  o.transform().setPosition({10, 0, 0});
  o.transform().setLocalScale({2, 3, 1});
  auto& display = o.addComponent<SpriteDisplay>();
  display.sprite = sprite;

  Rect b = display.worldBounds();
  // Scaled by 2 the width is 4, so the left edge lies 0.25 * 4 = 1 unit left of the pivot, at 9.
  // Scaled by 3 the height is 3, and half of it lies below y 0.
  EXPECT_FLOAT_EQ(b.x, 10 - 0.25f * 2 * 2);
  EXPECT_FLOAT_EQ(b.width, 4);
  EXPECT_FLOAT_EQ(b.y, -1.5f);
  EXPECT_FLOAT_EQ(b.height, 3);
  display.flipX = true;
  // Flipping mirrors the picture about its pivot, so three quarters of the width now lie to the
  // left: 10 - 3 = 7. The object's position does not move.
  EXPECT_FLOAT_EQ(display.worldBounds().x, 10 - 0.75f * 2 * 2);
}

TEST_F(CameraTest, SceneFilesConfigureCameras) {
  auto scene = nlohmann::json::parse(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
      "position": [1, 2, -10], "components": [{"type": "Camera", "orthographicSize": 7.5,
      "cullingMask": 1023, "viewport": [0, 0, 0.5, 1], "backgroundColor": [0, 0, 0, 1]}]}]})");

  SceneLoader(h.runtime()).load(scene, "camera.json");

  // Found through the tag given in the scene, directly after loading and without running a frame.
  Camera* cam = h->mainCamera();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 7.5f);
  // Mask 1023 ends at bit 9, so layer 10 is the first one left out.
  EXPECT_FALSE(cam->draws(10));
  EXPECT_EQ(cam->viewport, (Rect{0, 0, 0.5f, 1}));
  EXPECT_EQ(cam->pixelWidth(), 640);
}

// A viewport needs four numbers. A list of three must raise an error that names the key, not load
// with a guessed fourth value.
TEST_F(CameraTest, ABadViewportIsRefusedWithTheKey) {
  auto scene = nlohmann::json::parse(
      R"({"objects": [{"name": "cam", "components": [{"type": "Camera", "viewport": [0, 0, 1]}]}]})");

  try {
    SceneLoader(h.runtime()).load(scene, "bad.json");
    FAIL() << "a three-number viewport was accepted";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("viewport"), std::string::npos) << e.what();
  }
}

}  // namespace
