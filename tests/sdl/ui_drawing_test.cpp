// The UI pass on SDL's software renderer: image fill, scroll-view clipping,
// slider parts and texts inside their rectangles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "sdl_fixture.h"

namespace {

using engine::Color32;

// What the tests expect where no element has drawn.
const Color32 kBlack{0, 0, 0, 255};

// A 1280 x 720 canvas on a 1280 x 720 screen: canvas units are screen pixels.
class UiDrawing : public testing::Test {
 protected:
  // h_ is declared before canvas_, so the harness already exists when this initialiser asks it for
  // the object.
  UiDrawing() : canvas_(h_->createObject("Canvas")) {
    canvas_.addComponent<engine::Canvas>();
    canvas_.addComponent<engine::RectTransform>();
  }
  // An element of `size` whose bottom-left corner is at a screen point.
  engine::RectTransform& element(const std::string& name, engine::Vec2 corner, engine::Vec2 size,
                                 engine::SceneObject* parent = nullptr) {
    auto& o = h_->createObject(name, parent ? parent : &canvas_);
    auto& rt = o.addComponent<engine::RectTransform>();
    // With both anchors and the pivot at the bottom left, sizeDelta is the size itself and the
    // element grows right and up from its position.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.sizeDelta = size;
    // The position is a screen point even for a nested element: Content below is placed at {100,
    // 100} under a View that also stands at {100, 100}.
    o.transform().setPosition({corner.x, corner.y, 0});
    return rt;
  }
  engine::Image& image(const std::string& name, engine::Vec2 corner, engine::Vec2 size, engine::Color c,
                       engine::SceneObject* parent = nullptr) {
    auto& img = element(name, corner, size, parent).object().addComponent<engine::Image>();
    img.color = c;
    return img;
  }
  // Runs one frame before rendering, so whatever a test has just set goes through an update before
  // its pixels are read.
  void draw() {
    h_.frame();
    screen_.draw(h_.runtime());
  }
  std::string at(int x, int y) { return sdltest::describe(screen_.pixel(x, y)); }

  harness::Harness h_{sdltest::bundledConfig()};
  sdltest::SoftwareScreen screen_;
  engine::SceneObject& canvas_;
};

// A Next arrow during its cool-down is off: the picture shows it is not listening.
TEST_F(UiDrawing, AButtonInItsCoolDownIsDrawnDimmed) {
  // Covers x 100 to 300 and y 100 to 200, so the sampled point (200, 150) is its centre. The tint
  // gives 255, 0.8 * 255 = 204 and 0.2 * 255 = 51.
  auto& img = image("Next", {100, 100}, {200, 100}, {1, 0.8f, 0.2f, 1});
  auto& button = img.object().addComponent<engine::Button>();
  draw();
  const Color32 listening = screen_.pixel(200, 150);

  button.setEnabled(false);
  draw();
  const Color32 coolingDown = screen_.pixel(200, 150);
  // Writes a picture only when the variable names a folder; the checks do not depend on it.
  if (const char* dir = std::getenv("PLAYNEST_SCREENSHOTS")) screen_.save(std::filesystem::path(dir) / "dimmed-button.png");
  button.setEnabled(true);
  draw();

  EXPECT_EQ(sdltest::describe(listening), sdltest::describe({255, 204, 51, 255}));
  // The undimmed channels add up to 255 + 204 + 51 = 510, so the dimmed ones must stay below 450.
  // The margin demands a visible difference without fixing the exact shade.
  EXPECT_LT(coolingDown.r + coolingDown.g + coolingDown.b, listening.r + listening.g + listening.b - 60)
      << sdltest::describe(coolingDown);
  EXPECT_EQ(at(200, 150), sdltest::describe(listening)) << "listening again, bright again";
}

TEST_F(UiDrawing, AnImageFillsFromTheLeftByItsFillAmount) {
  auto& img = image("Bar", {100, 100}, {400, 50}, {1, 0, 0, 1});
  // A quarter of 400 is 100, so the fill spans x 100 to 200. The sample at 150 lies in it; the one
  // at 250 lies past it but still within the image's rectangle, where an unfilled bar would show
  // red.
  img.fillAmount = 0.25f;

  draw();

  EXPECT_EQ(at(150, 125), sdltest::describe({255, 0, 0, 255}));
  EXPECT_EQ(at(250, 125), sdltest::describe(kBlack));
}

TEST_F(UiDrawing, AScrollViewCutsWhatLiesOutsideItsViewport) {
  auto& view = element("View", {100, 100}, {200, 200});
  auto& scroll = view.object().addComponent<engine::ScrollRect>();
  auto& content = element("Content", {100, 100}, {600, 200}, &view.object());
  scroll.content = &content;
  // The picture reaches from x 100 to 700 but the viewport ends at 300. Without clipping, the
  // sample at x 400 would be blue.
  image("Wide", {100, 100}, {600, 200}, {0, 0, 1, 1}, &content.object());

  draw();

  EXPECT_EQ(at(200, 200), sdltest::describe({0, 0, 255, 255})) << "inside the viewport";
  EXPECT_EQ(at(400, 200), sdltest::describe(kBlack)) << "beyond its right edge";
}

TEST_F(UiDrawing, ASliderShowsItsValueAsAFillAndAHandle) {
  auto& track = image("Slider", {100, 300}, {500, 40}, {0.5f, 0.5f, 0.5f, 1});
  auto& slider = track.object().addComponent<engine::Slider>();
  // On a 500 wide track starting at x 100, 60 % ends at 100 + 300 = 400. The samples at 200, 550
  // and 400 therefore meet the fill, the bare track and the handle.
  slider.setValue(0.6f);

  draw();

  Color32 filled = screen_.pixel(100 + 100, 320), empty = screen_.pixel(100 + 450, 320);
  EXPECT_GT(filled.r, 200) << sdltest::describe(filled);
  EXPECT_GT(filled.g, 150) << sdltest::describe(filled);
  EXPECT_LT(filled.b, 100) << "the warm fill up to 60 %: " << sdltest::describe(filled);
  EXPECT_EQ(sdltest::describe(empty), sdltest::describe({128, 128, 128, 255})) << "the bare track after it";
  EXPECT_EQ(sdltest::describe(screen_.pixel(100 + 300, 320)), sdltest::describe({255, 255, 255, 255}))
      << "the handle at 60 %";
}

// An effect under the canvas draws in screen space at its place in the UI
// order: over the image before it, under the image after it.
TEST_F(UiDrawing, ParticlesUnderACanvasDrawAtTheirPlaceInTheUiOrder) {
  image("Before", {0, 0}, {1280, 720}, {0, 0, 1, 1});
  auto& fxObject = h_->createObject("Burst", &canvas_);
  fxObject.transform().setPosition({640, 360, 0});
  auto& fx = fxObject.addComponent<engine::ParticleEffect>();
  // No start on awake, no loop, no rate and a burst of one at zero speed leave a single particle
  // resting at the emitter, with a lifetime far longer than the one frame drawn.
  fx.playOnAwake = false;
  fx.loop = false;
  fx.rate = 0;
  fx.burstCount = 1;
  fx.startSpeed = 0;
  fx.startSize = 60;
  fx.lifetime = 10;
  fx.startColor = {1, 1, 1, 1};
  // The dot is 60 wide around x 640, so it spans 610 to 670, and this image begins at 645. At 625
  // the dot is seen over the blue image; at 655 the red one must cover it.
  image("After", {645, 0}, {635, 720}, {1, 0, 0, 1});
  fx.play();

  draw();

  ASSERT_EQ(fx.particles().size(), 1u);
  EXPECT_EQ(at(625, 360), sdltest::describe({255, 255, 255, 255})) << "the dot over the image before it";
  EXPECT_EQ(at(655, 360), sdltest::describe({255, 0, 0, 255})) << "the image after it over the dot";
  EXPECT_EQ(at(100, 100), sdltest::describe({0, 0, 255, 255}));
}

TEST_F(UiDrawing, ATextIsDrawnInsideItsRectangleOnItsSide) {
  struct Case {
    engine::TextAlignment alignment;
    bool inkOnLeft, inkOnRight;
  };
  // The flags say whether ink appears in the first and last 100 pixels of the 800 wide label.
  // Centred text is short enough to leave both ends empty.
  const Case cases[] = {
      {engine::TextAlignment::MiddleLeft, true, false},
      {engine::TextAlignment::MiddleRight, false, true},
      {engine::TextAlignment::MiddleCenter, false, false},
  };
  auto& rt = element("Label", {200, 300}, {800, 100});
  auto& text = rt.object().addComponent<engine::Text>();
  text.text = "Hello";
  text.fontSize = 60;
  text.color = {1, 1, 1, 1};
  for (const auto& c : cases) {
    text.alignment = c.alignment;

    draw();

    // Counts bright pixels over the label's height in the columns from x0 up to, but not
    // including, x1. The text is white on black, so the red channel alone tells ink from
    // background.
    auto inkIn = [&](int x0, int x1) {
      int n = 0;
      for (int x = x0; x < x1; ++x)
        for (int y = 300; y < 400; ++y) n += screen_.pixel(x, y).r > 128;
      return n;
    };
    // Looks left and right of the label at its own height, then along one row 10 pixels below it
    // and one 10 pixels above it.
    int outside = inkIn(0, 200) + inkIn(1000, 1280);
    for (int x = 200; x < 1000; ++x) outside += (screen_.pixel(x, 290).r > 128) + (screen_.pixel(x, 410).r > 128);
    EXPECT_EQ(outside, 0) << "alignment " << int(c.alignment);
    // Guards the check before it: a text that was not drawn at all would also leave no ink
    // outside.
    EXPECT_GT(inkIn(200, 1000), 500) << "alignment " << int(c.alignment);
    EXPECT_EQ(inkIn(200, 300) > 0, c.inkOnLeft) << "alignment " << int(c.alignment);
    EXPECT_EQ(inkIn(900, 1000) > 0, c.inkOnRight) << "alignment " << int(c.alignment);
  }
}

// The drawing keeps what it worked out (the draw list, each text's layout)
// from one frame to the next: a change between two frames must come out as
// a screen that never drew the scene before draws it.
TEST_F(UiDrawing, WhatChangesBetweenFramesIsDrawnAsAFreshScreenDrawsIt) {
  struct Scene {
    engine::Image* back;
    engine::Image* front;
    engine::Text* label;
    engine::RectTransform* labelRect;
  };
  // One change to the scene, with the words that name it when a check fails.
  struct Case {
    const char* change;
    std::function<void(Scene&)> apply;
  };
  const Case cases[] = {
      {"the text", [](Scene& s) { s.label->text = "Hello there, hello"; }},
      {"the font size", [](Scene& s) { s.label->fontSize = 40; }},
      {"the rectangle's width", [](Scene& s) { s.labelRect->sizeDelta = {160, 200}; }},
      {"rich text off", [](Scene& s) { s.label->richText = false; }},
      {"the text replaced by another", [](Scene& s) {
         // The object is fetched first, since the label cannot be used to reach it once destroyed.
         // The new text goes on the same object, so the rectangle stays and only the component is
         // new.
         auto& o = s.label->object();
         o.runtime().destroy(*s.label);
         o.runtime().frame(1.f / 60);
         auto& t = o.addComponent<engine::Text>();
         t.text = "Other words here";
         t.fontSize = 30;
         t.color = {1, 1, 1, 1};
       }},
      {"the sibling order", [](Scene& s) { s.front->transform().setSiblingIndex(0); }},
      {"a graphic hidden", [](Scene& s) { s.front->object().setActive(false); }},
      {"a graphic destroyed", [](Scene& s) { s.front->object().runtime().destroy(s.front->object()); }},
  };
  for (const Case& c : cases) {
    Scene scene;
    scene.back = &image("Back", {100, 100}, {400, 300}, {0, 0, 1, 1});
    scene.front = &image("Front", {300, 200}, {400, 300}, {1, 0, 0, 1});
    scene.labelRect = &element("Label", {700, 300}, {560, 200});
    scene.label = &scene.labelRect->object().addComponent<engine::Text>();
    scene.label->text = "Hi <b>there</b> you";
    scene.label->fontSize = 60;
    scene.label->alignment = engine::TextAlignment::MiddleLeft;
    scene.label->color = {1, 1, 1, 1};
    // kept draws the scene before and after the change, while fresh draws only after it and so has
    // nothing remembered from before.
    sdltest::SoftwareScreen kept, fresh;
    h_.frame();
    kept.draw(h_.runtime());
    std::vector<Color32> before;
    // Row by row from the bottom, which is why the comparison below finds (x, y) at y * 1280 + x.
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x) before.push_back(kept.pixel(x, y));

    c.apply(scene);
    h_.frame();
    kept.draw(h_.runtime());
    // No frame runs between these two draws, so both screens render the same state and a differing
    // pixel comes from what kept held on to.
    fresh.draw(h_.runtime());

    int changed = 0, wrong = 0;
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x) {
        const Color32 p = kept.pixel(x, y);
        changed += !(p == before[static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)]);
        wrong += !(p == fresh.pixel(x, y));
      }
    // A change that left the picture as it was would make the two screens agree without testing
    // anything.
    EXPECT_GT(changed, 0) << c.change << ": the change shows";
    EXPECT_EQ(wrong, 0) << c.change << ": pixels unlike a fresh drawing";
    // The loop walks its own copy of the list, so destroying the children cannot disturb it.
    // Clearing the canvas lets the next case start from a scene of its own.
    const std::vector<engine::SceneObject*> made = canvas_.children();
    for (auto* o : made) h_->destroy(*o);
    h_.frame();
  }
}

// An opaque picture is copied as it is; one that a later change makes
// see-through in part, or one drawn translucent, must blend again.
TEST_F(UiDrawing, AnOpaquePictureBlendsAgainWhereItBecomesSeeThrough) {
  image("Red", {0, 0}, {1280, 720}, {1, 0, 0, 1});
  auto& rt = element("Picture", {100, 100}, {400, 400});
  auto& raw = rt.object().addComponent<engine::RawImage>();
  // Four texels across 400 pixels make each one 100 pixels wide on the screen.
  raw.texture = std::make_shared<engine::Texture>("picture", 4, 4);
  for (auto& p : raw.texture->pixels()) p = {0, 0, 255, 255};
  raw.texture->markChanged();
  draw();
  ASSERT_EQ(at(150, 150), sdltest::describe({0, 0, 255, 255})) << "the opaque picture";

  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) raw.texture->pixels()[static_cast<std::size_t>(y * 4 + x)] = {0, 0, 255, 0};
  // Marks just the cleared corner, so a partial change must be enough to bring blending back.
  raw.texture->markChanged({0, 0, 2, 2});
  draw();

  EXPECT_EQ(at(120, 120), sdltest::describe({255, 0, 0, 255})) << "the red behind its see-through corner";
  EXPECT_EQ(at(480, 480), sdltest::describe({0, 0, 255, 255})) << "the opaque rest";

  for (auto& p : raw.texture->pixels()) p = {0, 0, 255, 255};
  raw.texture->markChanged();
  // Every texel is opaque again here, so the translucency comes from the tint alone. Half blue
  // over red gives about 128 in both channels, and the limits of 100 leave room for rounding.
  raw.color = {1, 1, 1, 0.5f};
  draw();

  const Color32 half = screen_.pixel(450, 450);
  EXPECT_GT(half.r, 100) << sdltest::describe(half) << ": the red shows through a translucent picture";
  EXPECT_GT(half.b, 100) << sdltest::describe(half);
}

}  // namespace
