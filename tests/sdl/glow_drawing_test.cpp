// The glow and the outline on SDL's software renderer: light around a
// glowing sprite and nowhere else, the three composite modes, the picture
// without the effect, and the outline's ring drawn as triangles.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/render/graphics.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_display.h"
#include "minigames/glow/selective_glow.h"
#include "minigames/glow/ui_outline.h"
#include "sdl_fixture.h"

namespace {

using engine::Color32;
using minigames::debugModeType;

constexpr Color32 kBackground{26, 26, 51, 255};

std::shared_ptr<engine::Sprite> square(const std::string& name, Color32 colour) {
  auto t = std::make_shared<engine::Texture>(name, 64, 64);
  for (auto& p : t->pixels()) p = colour;
  t->markChanged();
  auto s = std::make_shared<engine::Sprite>();
  s->name = name;
  s->texture = t;
  s->rect = {0, 0, 64, 64};
  s->pixelsPerUnit = 0.64f;  // 100 world units, 100 screen pixels under the camera below
  return s;
}

class GlowDrawing : public testing::Test {
 protected:
  GlowDrawing() {
    auto& cam = h_->createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    camera_ = &cam.addComponent<engine::Camera>();
    camera_->orthographicSize = 360;
    camera_->backgroundColor = {26 / 255.f, 26 / 255.f, 51 / 255.f, 1};
    sprite("Glowing", {200, 0, 0}, {255, 200, 40, 255}).shader = load("SpriteGlowing");
    sprite("Plain", {-300, 0, 0}, {40, 200, 255, 255});
  }
  engine::SpriteDisplay& sprite(const std::string& name, engine::Vec3 at, Color32 colour) {
    auto& o = h_->createObject(name);
    o.transform().setPosition(at);
    auto& sd = o.addComponent<engine::SpriteDisplay>();
    sd.sprite = square(name, colour);
    return sd;
  }
  std::shared_ptr<engine::Shader> load(const char* name) {
    auto s = engine::Shader::load(h_->assets(), name);
    if (!s) throw std::runtime_error(std::string("no shader ") + name);
    return s;
  }
  minigames::SelectiveGlow& glow(debugModeType mode) {
    auto& g = camera_->object().addComponent<minigames::SelectiveGlow>();
    g.compositeShader = load("GlowComposite");
    g.renderGlowShader = load("GlowReplace");
    g.blurShader = load("GlowBlur");
    g.fastBlurShader = load("GlowFastBlur");
    g.SampleDivision = 8;
    g.debugMode = mode;
    return g;
  }
  void draw() {
    h_.frame();
    screen_.draw(h_.runtime());
  }
  Color32 at(int x, int y) { return screen_.pixel(x, y); }
  static int brightness(Color32 c) { return c.r + c.g + c.b; }

  harness::Harness h_{sdltest::bundledConfig()};
  sdltest::SoftwareScreen screen_;
  engine::Camera* camera_ = nullptr;
};

// The glowing square spans x 790..890 and y 310..410 on the screen, the plain one 290..390.
constexpr int kGlowRight = 890, kPlainRight = 390, kMiddle = 360;

TEST_F(GlowDrawing, WithoutTheEffectBothSquaresSitOnTheBackground) {
  draw();

  EXPECT_LE(sdltest::colourDistance(at(kGlowRight + 6, kMiddle), kBackground), 2);
  EXPECT_LE(sdltest::colourDistance(at(kPlainRight + 6, kMiddle), kBackground), 2);
}

TEST_F(GlowDrawing, NormalLightsTheGlowingSquaresSurroundingsAndNothingElse) {
  glow(debugModeType::Normal);
  draw();
  draw();

  const Color32 beside = at(kGlowRight + 6, kMiddle);
  EXPECT_GT(brightness(beside), brightness(kBackground) + 60) << sdltest::describe(beside);
  EXPECT_GT(beside.r, beside.b) << "the light has the square's warm colour: " << sdltest::describe(beside);
  EXPECT_LE(sdltest::colourDistance(at(kPlainRight + 6, kMiddle), kBackground), 2);
  EXPECT_LE(sdltest::colourDistance(at(40, 40), kBackground), 2);
  EXPECT_LE(sdltest::colourDistance(at(kGlowRight + 80, kMiddle), kBackground), 2);
  EXPECT_LE(sdltest::colourDistance(at(kPlainRight - 50, kMiddle), {40, 200, 255, 255}), 2);
  EXPECT_EQ(h_->graphics().temporariesOut(), 0);
}

TEST_F(GlowDrawing, GlowShowsTheLightAloneAndMaskTheGlowingShapeAlone) {
  minigames::SelectiveGlow& g = glow(debugModeType::Glow);
  draw();
  draw();

  EXPECT_EQ(at(40, 40), (Color32{0, 0, 0, 255})) << "nothing but the light";
  EXPECT_EQ(at(kPlainRight - 50, kMiddle), (Color32{0, 0, 0, 255})) << "the plain square is gone";
  EXPECT_GT(brightness(at(kGlowRight + 6, kMiddle)), 60);
  EXPECT_GT(brightness(at(kGlowRight - 50, kMiddle)), 300);

  g.debugMode = debugModeType::Mask;
  draw();

  EXPECT_EQ(at(40, 40), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(at(kPlainRight - 50, kMiddle), (Color32{0, 0, 0, 255}));
  EXPECT_LE(sdltest::colourDistance(at(kGlowRight - 50, kMiddle), {255, 200, 40, 255}), 2);
  EXPECT_EQ(at(kGlowRight + 6, kMiddle), (Color32{0, 0, 0, 255})) << "the mask is not blurred";
}

class OutlineDrawing : public testing::Test {
 protected:
  OutlineDrawing() : canvas_(h_->createObject("Canvas")) {
    canvas_.addComponent<engine::Canvas>();
    canvas_.addComponent<engine::RectTransform>();
  }
  minigames::UIOutline& outline(engine::SceneObject* parent = nullptr) {
    auto& o = h_->createObject("Outline", parent ? parent : &canvas_);
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.sizeDelta = {300, 80};
    o.transform().setPosition({640, 360, 0});
    auto& ring = o.addComponent<minigames::UIOutline>();
    ring._outlineWidth = 10;
    ring._cornerRadius = 20;
    ring._cornerSegments = 4;
    ring.color = {1, 0, 0, 1};
    return ring;
  }
  void draw() {
    h_.frame();
    screen_.draw(h_.runtime());
  }
  harness::Harness h_{sdltest::bundledConfig()};
  sdltest::SoftwareScreen screen_;
  engine::SceneObject& canvas_;
};

TEST_F(OutlineDrawing, TheRingIsDrawnAroundTheRectangleAndTheFillCoversItsMiddle) {
  minigames::UIOutline& ring = outline();
  draw();

  const Color32 red{255, 0, 0, 255};
  EXPECT_EQ(screen_.pixel(640 - 155, 360), red) << "left of the rectangle";
  EXPECT_EQ(screen_.pixel(640, 360 + 45), red) << "above it";
  EXPECT_NE(screen_.pixel(600, 350), red) << "the middle stays open";
  EXPECT_NE(screen_.pixel(640 - 170, 360), red) << "beyond the ring";

  ring._fillCenter = true;
  ring.setVerticesDirty();
  draw();

  EXPECT_EQ(ring.mesh().triangleCount(), 4 * 5 * 4);
  EXPECT_EQ(ring.rebuilds(), 2);
  EXPECT_EQ(screen_.pixel(600, 350), red);
  EXPECT_EQ(screen_.pixel(700, 375), red);
}

TEST_F(OutlineDrawing, ARectMaskAboveCutsTheRing) {
  auto& mask = h_->createObject("Mask", &canvas_);
  auto& rt = mask.addComponent<engine::RectTransform>();
  rt.sizeDelta = {200, 400};
  mask.transform().setPosition({640, 360, 0});
  mask.addComponent<engine::RectMask>();
  outline(&mask);

  draw();

  EXPECT_EQ(screen_.pixel(640, 360 + 45), (Color32{255, 0, 0, 255})) << "inside the mask";
  EXPECT_NE(screen_.pixel(640 - 155, 360), (Color32{255, 0, 0, 255})) << "outside the mask";
}

}  // namespace
