/*
 * Checks a camera that is dragged along a strip of stations and comes to rest on one of them, and
 * three components that place or scale objects by finger, canvas or camera view. Input is given in
 * screen pixels and followed by frames, after which the tests read world positions and scales. The
 * camera tests share one scene, while the fitting tests build their own. The flags for held pieces
 * are static and outlive a scene, so a test that sets one must clear it again.
 */
#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "minigames/camera/camera_move_touch.h"
#include "minigames/camera/menu_dra.h"
#include "minigames/camera/scale_management.h"
#include "minigames/camera/sprite_scaler.h"
#include "minigames/finding/car_find_game.h"
#include "minigames/finding/tag_for_return.h"
#include "minigames_fixture.h"
#include "playhouse/numbers/numbers_man.h"
#include "playhouse/room/move_objects_manager.h"

namespace minigames {
namespace {

constexpr float kY = -0.3084111f;
constexpr float kPixelsPerUnit = 72;  // orthographic size 5 on a 720-pixel screen

class CameraMoveTouchTest : public test::MinigamesTest {
 protected:
  void SetUp() override {
    loadBuilt("Strip", [](engine::Runtime& rt) {
      auto& cam = rt.createObject("Main Camera");
      cam.setTag("MainCamera");
      cam.transform().setPosition({20.16f, kY, -10});
      cam.addComponent<engine::Camera>();
      cam.addComponent<CameraMoveTouch>();
    });
  }
  engine::Vec3 cam() { return pos("Main Camera"); }
  void placeCamera(float x) { object("Main Camera").transform().setPosition({x, kY, -10}); }
  // Drags the finger by `dxPixels` and lets go.
  void swipe(float dxPixels, int steps = 10) {
    // The strip follows the finger, so the camera moves the other way: a negative distance raises
    // its x.
    h.dragScreen({640, 360}, {640 + dxPixels, 360}, steps);
    h.frame();
  }
  // Presses, moves the finger by `dxPixels` and keeps holding.
  void hold(float dxPixels, float dyPixels = 0) {
    // Press and move each get their own frame, so the camera sees where the finger landed before
    // it sees it travel.
    h.pressScreen({640, 360});
    h.frame();
    h.moveScreen({640 + dxPixels, 360 + dyPixels});
    h.frame();
  }
  void letGo() {
    h.releaseScreen({640, 360});
    h.frame();
  }
  // Frames until the camera stops moving; -1 when it still moves after `limit` seconds.
  double settle(double limit = 3) {
    // Counts frames at 60 a second until two positions in a row are exactly equal. The frame that
    // shows no movement is counted too, so a camera already at rest gives 1/60, not 0.
    float last = cam().x;
    for (int i = 1; i <= static_cast<int>(limit * 60); ++i) {
      h.frame();
      if (cam().x == last) return i / 60.0;
      last = cam().x;
    }
    return -1;
  }
};

TEST_F(CameraMoveTouchTest, TheWorldPointPressedStaysUnderTheFinger) {
  h.pressScreen({640, 360});
  h.frame();
  // Three units to the left moves the camera from 20.16 to 23.16. The 20 pixels upward must leave
  // no trace in its height.
  h.moveScreen({640 - 3 * kPixelsPerUnit, 380});
  h.frame();
  EXPECT_NEAR(cam().x, 23.16f, 1e-3f);
  EXPECT_FLOAT_EQ(cam().y, kY);
  EXPECT_FLOAT_EQ(cam().z, -10.f);
}

TEST_F(CameraMoveTouchTest, AReleaseSnapsThroughTheCatchZones) {
  struct Case {
    float restX, wantX;
  };
  // Each resting place lies to the left of its station. No further frames are run after the swipe,
  // so the camera must jump there and not glide.
  const Case cases[] = {{35, 40.57f},  {12, 20.16f},  {17, 20.16f}, {32, 40.57f},  {38, 40.57f},
                        {52, 60.95f},  {58, 60.95f},  {75, 81.09f}, {92, 101.01f}, {98, 101.01f},
                        {108, 121.5f}, {113, 121.5f}, {132, 142},   {137, 142},    {154, 162.45f},
                        {159, 162.45f}};
  for (const Case& c : cases) {
    // A swipe of nothing: press and release where the camera already rests.
    placeCamera(c.restX);
    // Snapping stays on after a release, so the flag left by the previous case is cleared to make
    // this release the one that causes the snap.
    object("Main Camera").getComponent<CameraMoveTouch>()->isfit = false;
    swipe(0, 1);
    EXPECT_NEAR(cam().x, c.wantX, 1e-4f) << "resting at " << c.restX;
    EXPECT_FLOAT_EQ(cam().z, -10.f);
  }
}

// Between the zones the camera would rest across two games: it glides to the
// nearest station instead, entering a zone on the way snaps at once.
TEST_F(CameraMoveTouchTest, ARestBetweenTheZonesGlidesToTheNearestStation) {
  struct Case {
    float restX, wantX;
  };
  // The pairs 30 and 31 straddle a midpoint: 30 is 9.84 from 20.16 and 10.57 from 40.57, while 31
  // is 10.84 and 9.57 away. Places before the first station or beyond the last go to that end
  // station.
  const Case cases[] = {{30, 20.16f},  {25, 20.16f},   {11.9f, 20.16f}, {1, 20.16f},     {31, 40.57f},
                        {45, 40.57f},  {50, 40.57f},   {51, 60.95f},   {64, 60.95f},    {70, 60.95f},    {90, 81.09f},
                        {105, 101.01f}, {120, 121.5f}, {125, 121.5f},   {150, 142},      {153, 162.45f},
                        {160, 162.45f}, {300, 162.45f}, {500, 162.45f}};
  for (const Case& c : cases) {
    placeCamera(c.restX);
    object("Main Camera").getComponent<CameraMoveTouch>()->isfit = false;
    swipe(0, 1);
    double took = settle();
    EXPECT_NEAR(cam().x, c.wantX, 1e-4f) << "resting at " << c.restX;
    EXPECT_FLOAT_EQ(cam().y, kY);
    EXPECT_FLOAT_EQ(cam().z, -10.f);
    // A child sees it arrive: within a second, even from the far end of the strip.
    EXPECT_GE(took, 0) << "still gliding from " << c.restX;
    EXPECT_LE(took, 1.0) << "from " << c.restX;
  }
}

TEST_F(CameraMoveTouchTest, TheGlideMovesSmoothlyAndAPressStopsIt) {
  placeCamera(26);
  swipe(0, 1);
  float first = cam().x;
  EXPECT_LT(first, 26.f);
  // One swipe may cover only part of the 5.84 units from 26 to the station; landing within a unit
  // of it already counts as a jump.
  EXPECT_GT(first, 20.16f + 1) << "a jump, not a glide";
  // The finger takes the camera back mid-glide: it stays under the finger.
  h.pressScreen({640, 360});
  h.frame();
  // The finger rests where it pressed, so any change over the next frame could only be the glide
  // going on.
  float pressed = cam().x;
  h.frame();
  EXPECT_FLOAT_EQ(cam().x, pressed);
  letGo();
  // Letting go must start the glide again from where the press stopped it.
  EXPECT_GE(settle(), 0);
  EXPECT_NEAR(cam().x, 20.16f, 1e-4f);
}

TEST_F(CameraMoveTouchTest, NoSnapBeforeTheFirstReleaseAndSnappingGoesOnAfterIt) {
  placeCamera(35);
  // 35 lies in the catch zone of 40.57, yet nothing may move until a finger has been lifted once.
  h.frames(3);
  EXPECT_FLOAT_EQ(cam().x, 35.f);
  swipe(0, 1);
  EXPECT_NEAR(cam().x, 40.57f, 1e-4f);
  // After the release, a camera moved into a zone by anything snaps in the next frame.
  placeCamera(55);
  h.frame();
  EXPECT_NEAR(cam().x, 60.95f, 1e-4f);
}

TEST_F(CameraMoveTouchTest, APanStaysBetweenItsClampsAndNeverChangesHeight) {
  placeCamera(2);
  // 600 pixels are about 8.33 units, which would take the camera from 2 to -6.33; it stops at
  // 0.16. The opposite drag from 498 would reach 506.33 and stops at 500.
  hold(600);
  EXPECT_FLOAT_EQ(cam().x, 0.16f);
  EXPECT_FLOAT_EQ(cam().y, kY);
  letGo();
  placeCamera(498);
  hold(-600);
  EXPECT_FLOAT_EQ(cam().x, 500.f);
  letGo();
  // Followed upward, 340 pixels would shift the view by about 4.7 units, so a leak into the height
  // would be plain.
  hold(-140, 340);
  EXPECT_FLOAT_EQ(cam().y, kY);
  letGo();
  EXPECT_FLOAT_EQ(cam().y, kY);
}

TEST_F(CameraMoveTouchTest, EachHeldPieceFlagHoldsTheCamera) {
  struct Case {
    const char* flag;
    bool* value;
  };
  const Case cases[] = {{"MoveObjectsManager.hitsprite", &playhouse::MoveObjectsManager::hitsprite},
                        {"NumbersMan.ismoving", &playhouse::NumbersMan::ismoving},
                        {"CarFindGame.isCarfind", &CarFindGame::isCarfind},
                        {"TagForReturn.isCarfind", &TagForReturn::isCarfind}};
  for (const Case& c : cases) {
    placeCamera(35);
    *c.value = true;
    // Without the flag this swipe would pan about 4.17 units and then snap to 40.57, so an
    // unchanged 35 rules out both.
    swipe(-300);
    EXPECT_FLOAT_EQ(cam().x, 35.f) << c.flag;
    *c.value = false;
    h.frame();
  }
  // Nor does it glide: a held piece keeps the camera between two stations.
  placeCamera(26);
  // Puts the camera in the state it has after a release, in which it would glide from 26 to 20.16.
  // Only the held-piece flag can then keep it still.
  object("Main Camera").getComponent<CameraMoveTouch>()->isfit = true;
  CarFindGame::isCarfind = true;
  h.frames(30);
  EXPECT_FLOAT_EQ(cam().x, 26.f);
  CarFindGame::isCarfind = false;
  // Without a flag the same swipe pans.
  placeCamera(44);
  hold(-300);
  EXPECT_NEAR(cam().x, 44 + 300 / kPixelsPerUnit, 1e-3f);
  letGo();
}

// ---- MenuDra, SpriteScaler, ScaleManagement ----

class FittingTest : public test::MinigamesTest {};

TEST_F(FittingTest, MenuDraFollowsTheFingerUpAndDownWithinItsLimitsAtAFixedX) {
  loadBuilt("Menu", [](engine::Runtime& rt) {
    test::addMainCamera(rt);
    auto& menu = rt.createObject("Menu");
    menu.transform().setPosition({0.95f, 4, 0});
    menu.addComponent<MenuDra>();
  });
  h.pressScreen({640, 360});
  h.frame();
  h.moveScreen({900, 360 + 2 * kPixelsPerUnit});
  h.frame();
  EXPECT_FLOAT_EQ(pos("Menu").x, 0.95f);
  EXPECT_NEAR(pos("Menu").y, 6.f, 1e-3f);
  // From its start at 4 the menu would go to 24 here and to -16 with the next move; it is held at
  // 10 and 2. The sideways travel of the finger must never reach its x.
  h.moveScreen({100, 360 + 20 * kPixelsPerUnit});
  h.frame();
  EXPECT_FLOAT_EQ(pos("Menu").y, 10.f);
  h.moveScreen({640, 360 - 20 * kPixelsPerUnit});
  h.frame();
  EXPECT_FLOAT_EQ(pos("Menu").y, 2.f);
  EXPECT_FLOAT_EQ(pos("Menu").x, 0.95f);
  h.releaseScreen({640, 0});
  h.frame();
}

void buildScaled(engine::Runtime& rt) {
  test::addMainCamera(rt);
  auto& canvas = rt.createObject("Canvas").addComponent<engine::Canvas>();
  canvas.referenceResolution = {1280, 720};
  canvas.matchWidthOrHeight = 0.25f;
  auto& icon = rt.createObject("Icon");
  icon.addComponent<engine::SpriteDisplay>().sprite = test::makeSprite(rt, "icon", 100, 180);
  auto& scaler = icon.addComponent<SpriteScaler>();
  scaler.matchCanvas = &canvas;
  scaler.pixelHeightOnCanvas = 90;
}

// h / H with H = lerp(w / 1280, h / 720, 0.25) x 90 / screen height x 10.
float expectedScale(float w, float hgt) {
  // At 1280 x 720 f is 1, H is 90 / 720 x 10 = 1.25, and the scale is 1.8 / 1.25 = 1.44. The 1.8
  // is the icon's 180 pixels in world units.
  float f = w / 1280 + (hgt / 720 - w / 1280) * 0.25f;
  float H = f * 90 / hgt * 10;
  return 1.8f / H;
}

TEST_F(FittingTest, SpriteScalerFollowsAResizeInTheSameFrame) {
  loadBuilt("Scaled", buildScaled);
  EXPECT_NEAR(pos("Icon").x, 0, 1e-6f);
  EXPECT_NEAR(object("Icon").transform().localScale().x, expectedScale(1280, 720), 1e-4f);
  struct Size {
    int w, h;
  };
  // 1920 x 1080 has the shape of the starting screen and keeps the scale of 1.44; 800 x 600
  // changes it to about 1.77 and 2400 x 1080 to about 1.21.
  for (Size s : {Size{1920, 1080}, Size{800, 600}, Size{2400, 1080}}) {
    h->setScreenSize(s.w, s.h);
    h.frame();
    engine::Vec3 scale = object("Icon").transform().localScale();
    float want = expectedScale(static_cast<float>(s.w), static_cast<float>(s.h));
    EXPECT_NEAR(scale.x, want, 1e-4f) << s.w << " x " << s.h;
    EXPECT_EQ(scale.x, scale.y);
    EXPECT_EQ(scale.x, scale.z);
  }
}

TEST_F(FittingTest, SpriteScalerSkipsFramesItCannotDivideIn) {
  loadBuilt("Scaled", buildScaled);
  engine::Vec3 before = object("Icon").transform().localScale();
  auto& canvas = *object("Canvas").getComponent<engine::Canvas>();
  // A reference of zero would put a zero under the width and height ratios, so the last good scale
  // has to stay. It is restored before the viewport is flattened, so each fault is tried alone.
  canvas.referenceResolution = {0, 0};
  h.frame();
  EXPECT_EQ(object("Icon").transform().localScale(), before);
  canvas.referenceResolution = {1280, 720};
  h->mainCamera()->viewport = {0, 0, 1, 0};
  h.frame();
  EXPECT_EQ(object("Icon").transform().localScale(), before);
  h->mainCamera()->viewport = {0, 0, 1, 1};
  object("Icon").getComponent<engine::SpriteDisplay>()->sprite = test::makeSprite(h.runtime(), "flat", 100, 0);
  h.frame();
  engine::Vec3 s = object("Icon").transform().localScale();
  // A sprite without height may change the scale, but a zero height carried through h / H would
  // shrink the icon to nothing, so the result must stay above zero and finite.
  EXPECT_TRUE(std::isfinite(s.x) && s.x > 0) << test::show(s);
}

TEST_F(FittingTest, ScaleManagementCoversTheCameraViewOnCreation) {
  for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
    // Set before the scene is built because the fit is made when the object is created, from the
    // view at that moment.
    h->setScreenSize(w, hgt);
    loadBuilt("Fill" + std::to_string(w), [](engine::Runtime& rt) {
      auto& cam = test::addMainCamera(rt);
      // Makes the view 8 units high and about 14.22 or 10.67 wide. The 640 x 360 sprite has the
      // shape of the first view only, so the second passes only if width and height are scaled
      // separately.
      cam.orthographicSize = 4;
      auto& back = rt.createObject("Back");
      back.transform().setLocalPosition({1, 0, 0});
      back.addComponent<engine::SpriteDisplay>().sprite = test::makeSprite(rt, "backdrop", 640, 360);
      back.addComponent<ScaleManagement>();
    });
    engine::Rect view = h->mainCamera()->worldViewRect();
    engine::Rect drawn = object("Back").getComponent<engine::SpriteDisplay>()->worldBounds();
    EXPECT_NEAR(drawn.width, view.width, 1e-3f) << w;
    EXPECT_NEAR(drawn.height, view.height, 1e-3f) << w;
    // Fitting also moves the object: its x of 1 ends at 1.3, the same for both screen shapes.
    EXPECT_NEAR(pos("Back").x, 1.3f, 1e-5f) << w;
  }
}

TEST_F(FittingTest, ScaleManagementLeavesASpriteWithoutSizeAlone) {
  loadBuilt("Flat", [](engine::Runtime& rt) {
    test::addMainCamera(rt);
    auto& back = rt.createObject("Back");
    back.addComponent<engine::SpriteDisplay>().sprite = test::makeSprite(rt, "none", 0, 0);
    back.addComponent<ScaleManagement>();
  });
  // Dividing the view by a size of zero would give an infinite scale, so the object must keep the
  // scale it was created with.
  EXPECT_EQ(object("Back").transform().localScale(), (engine::Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace minigames
