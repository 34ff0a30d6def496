// The glow and the outline on SDL's software renderer: light around a
// glowing sprite and nowhere else, the three composite modes, the picture
// without the effect, and the outline's ring drawn as triangles.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

// The same colour as the camera's backgroundColor below, in bytes; the two must change together or
// the comparisons with the background fail.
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

// The scene has two squares that differ in place, colour and shader. The effect is absent until a
// test calls glow(), so the same scene also serves as the picture without it.
class GlowDrawing : public testing::Test {
 protected:
  GlowDrawing() {
    auto& cam = h_->createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    camera_ = &cam.addComponent<engine::Camera>();
    // Half the view's height: with 720 rows, 360 makes one world unit one screen pixel, so the
    // square at x = 200 is centred on column 640 + 200 = 840. The pixel positions in the tests
    // rest on this.
    camera_->orthographicSize = 360;
    camera_->backgroundColor = {26 / 255.f, 26 / 255.f, 51 / 255.f, 1};
    // Just this square gets a shader of its own; that is what makes it the glowing one in the
    // tests below.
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
  // Throws instead of handing back null, so a missing shader ends the test here rather than as a
  // puzzling pixel mismatch later.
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
  // The frame has to run before the drawing, so that changes a test made to the scene have been
  // through an update when the picture is made.
  void draw() {
    h_.frame();
    screen_.draw(h_.runtime());
  }
  Color32 at(int x, int y) { return screen_.pixel(x, y); }
  // Sum of the three colour channels, 0 to 765, alpha left out. kBackground gives 26 + 26 + 51 =
  // 103.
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
  // The background has more blue (51) than red (26), so red above blue cannot come from the
  // background alone.
  EXPECT_GT(beside.r, beside.b) << "the light has the square's warm colour: " << sdltest::describe(beside);
  EXPECT_LE(sdltest::colourDistance(at(kPlainRight + 6, kMiddle), kBackground), 2);
  EXPECT_LE(sdltest::colourDistance(at(40, 40), kBackground), 2);
  EXPECT_LE(sdltest::colourDistance(at(kGlowRight + 80, kMiddle), kBackground), 2);
  EXPECT_LE(sdltest::colourDistance(at(kPlainRight - 50, kMiddle), {40, 200, 255, 255}), 2);
  EXPECT_EQ(h_->graphics().temporariesOut(), 0);
}

// Black is compared exactly here, while lit pixels get thresholds: away from the light these modes
// leave pure black, not the camera's background colour.
TEST_F(GlowDrawing, GlowShowsTheLightAloneAndMaskTheGlowingShapeAlone) {
  minigames::SelectiveGlow& g = glow(debugModeType::Glow);
  draw();
  draw();

  EXPECT_EQ(at(40, 40), (Color32{0, 0, 0, 255})) << "nothing but the light";
  EXPECT_EQ(at(kPlainRight - 50, kMiddle), (Color32{0, 0, 0, 255})) << "the plain square is gone";
  EXPECT_GT(brightness(at(kGlowRight + 6, kMiddle)), 60);
  EXPECT_GT(brightness(at(kGlowRight - 50, kMiddle)), 300);

  // The mode changes on the live effect after it has drawn twice in Glow mode, so light left over
  // from those frames would show beside the shape in the check at x = 896.
  g.debugMode = debugModeType::Mask;
  draw();

  EXPECT_EQ(at(40, 40), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(at(kPlainRight - 50, kMiddle), (Color32{0, 0, 0, 255}));
  EXPECT_LE(sdltest::colourDistance(at(kGlowRight - 50, kMiddle), {255, 200, 40, 255}), 2);
  EXPECT_EQ(at(kGlowRight + 6, kMiddle), (Color32{0, 0, 0, 255})) << "the mask is not blurred";
}

// The glow image, its blur and the stretched light are kept while nothing
// glowing changes; a screen that kept them must show what a fresh screen,
// which has nothing kept, shows, whatever changed in between.
struct GlowRoom {
  harness::Harness h{sdltest::bundledConfig()};
  engine::SpriteDisplay* glowing = nullptr;
  engine::SpriteDisplay* plain = nullptr;
  minigames::SelectiveGlow* glow = nullptr;

  // Same layout as GlowDrawing, but fastBlurShader and SampleDivision keep their defaults. The
  // closing frame() lets a caller draw straight after construction.
  GlowRoom() {
    auto& cam = h->createObject("Main Camera");
    cam.transform().setPosition({0, 0, -10});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.orthographicSize = 360;
    camera.backgroundColor = {26 / 255.f, 26 / 255.f, 51 / 255.f, 1};
    glowing = &add("Glowing", {200, 0, 0}, {255, 200, 40, 255});
    glowing->shader = load("SpriteGlowing");
    plain = &add("Plain", {-300, 0, 0}, {40, 200, 255, 255});
    glow = &cam.addComponent<minigames::SelectiveGlow>();
    glow->compositeShader = load("GlowComposite");
    glow->renderGlowShader = load("GlowReplace");
    glow->blurShader = load("GlowBlur");
    h.frame();
  }
  engine::SpriteDisplay& add(const std::string& name, engine::Vec3 at, Color32 colour) {
    auto& o = h->createObject(name);
    o.transform().setPosition(at);
    auto& sd = o.addComponent<engine::SpriteDisplay>();
    sd.sprite = square(name, colour);
    return sd;
  }
  std::shared_ptr<engine::Shader> load(const char* name) {
    auto s = engine::Shader::load(h->assets(), name);
    if (!s) throw std::runtime_error(std::string("no shader ") + name);
    return s;
  }
};

// Row by row from y = 0, so entry i is the pixel x = i % 1280, y = i / 1280. The fixed size lets
// two results be compared index by index.
std::vector<Color32> pixelsOf(const sdltest::SoftwareScreen& screen) {
  std::vector<Color32> out;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) out.push_back(screen.pixel(x, y));
  return out;
}

// Both rooms get the same changes and the same number of frames in the loop; the difference is
// that one is drawn on a single screen throughout and the other on a new screen per case. Changes
// add up, so the order of the cases matters: "shown again" undoes the case before it.
TEST(GlowKeptBetweenFrames, EveryFrameShowsWhatAFreshScreenShows) {
  struct Case {
    const char* change;
    bool shows;  // whether the picture differs from the frame before
    std::function<void(GlowRoom&)> apply;
  };
  const Case cases[] = {
      {"nothing", false, [](GlowRoom&) {}},
      {"nothing again", false, [](GlowRoom&) {}},
      {"the glowing square moved", true, [](GlowRoom& r) { r.glowing->transform().setPosition({260, 40, 0}); }},
      {"nothing after the move", false, [](GlowRoom&) {}},
      {"the glowing square's own pixels", true,
       [](GlowRoom& r) {
         // Half of the 64 x 64 texture is repainted through setPixel() with no markChanged() after
         // it, and the screen must still notice.
         auto& t = *r.glowing->sprite->texture;
         for (int y = 0; y < 32; ++y)
           for (int x = 0; x < 64; ++x) t.setPixel(x, y, {40, 255, 90, 255});
       }},
      {"its tint", true, [](GlowRoom& r) { r.glowing->color = {1, 0.5f, 0.5f, 1}; }},
      {"the intensity", true, [](GlowRoom& r) { r.glow->Intensity = 1.5f; }},
      {"the plain square moved", true, [](GlowRoom& r) { r.plain->transform().setPosition({-360, -90, 0}); }},
      {"a second glowing square", true,
       [](GlowRoom& r) { r.add("Second", {-100, 200, 0}, {200, 80, 255, 255}).shader = r.glowing->shader; }},
      {"the glowing square hidden", true, [](GlowRoom& r) { r.glowing->object().setActive(false); }},
      {"shown again", true, [](GlowRoom& r) { r.glowing->object().setActive(true); }},
      {"nothing at the end", false, [](GlowRoom&) {}},
  };
  GlowRoom kept, fresh;
  sdltest::SoftwareScreen keptScreen;
  keptScreen.draw(kept.h.runtime());
  std::vector<Color32> before = pixelsOf(keptScreen);
  for (const Case& c : cases) {
    c.apply(kept);
    c.apply(fresh);
    kept.h.frame();
    fresh.h.frame();
    keptScreen.draw(kept.h.runtime());
    sdltest::SoftwareScreen freshScreen;
    freshScreen.draw(fresh.h.runtime());
    const std::vector<Color32> now = pixelsOf(keptScreen), expected = pixelsOf(freshScreen);
    std::size_t changed = 0, wrong = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
      // Two separate questions: did the picture change since the last case, and does it match the
      // new screen. The first keeps a case honest, since a change that altered no pixel would
      // prove nothing about stale images.
      changed += !(now[i] == before[i]);
      wrong += !(now[i] == expected[i]);
    }
    EXPECT_EQ(changed > 0, c.shows) << c.change << ": " << changed << " pixels changed";
    EXPECT_EQ(wrong, 0u) << c.change << ": pixels unlike a fresh drawing";
    before = now;
  }
}

class OutlineDrawing : public testing::Test {
 protected:
  // canvas_ is a reference bound in the initialiser list, which works because h_ is declared
  // before it and so already exists.
  OutlineDrawing() : canvas_(h_->createObject("Canvas")) {
    canvas_.addComponent<engine::Canvas>();
    canvas_.addComponent<engine::RectTransform>();
  }
  // The rectangle is centred on (640, 360) and covers x 490 to 790, y 320 to 400. The ring of
  // width 10 lies outside it, so its left side is x 480 to 490. Without a parent it hangs under
  // the canvas.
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
  // Setting the field is followed by setVerticesDirty() to ask for a new mesh; the expected count
  // of 2 rebuilds is one per draw.
  ring.setVerticesDirty();
  draw();

  EXPECT_EQ(ring.mesh().triangleCount(), 4 * 5 * 4);
  EXPECT_EQ(ring.rebuilds(), 2);
  EXPECT_EQ(screen_.pixel(600, 350), red);
  EXPECT_EQ(screen_.pixel(700, 375), red);
}

TEST_F(OutlineDrawing, ARectMaskAboveCutsTheRing) {
  // The mask spans x 540 to 740 and y 160 to 560, so the ring's top at (640, 405) is inside and
  // its left side at x = 485, red in the test above, is cut off.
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

// Rings of 300 x 80 drawn on a screen of half the canvas's size: every row
// of a filled ring is one unbroken run of its colour, every row of an open
// one at most two (its sides), however thin the ring.
TEST(OutlineAtHalfScale, ARingAndItsFillMeetWithoutACrack) {
  struct Case {
    float width, radius;
    int segments;
    bool fill;
  };
  const Case cases[] = {{5, 26, 6, true}, {5, 10, 1, true}, {5, 26, 6, false}, {10, 50, 1, true},
                        {10, 20, 4, false}, {2, 26, 6, true}};
  const Color32 red{255, 0, 0, 255};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "width " << c.width << ", radius " << c.radius << ", segments "
                                      << c.segments << (c.fill ? ", filled" : ""));
    harness::Harness h(sdltest::bundledConfig(640, 360));
    sdltest::SoftwareScreen screen(640, 360);
    auto& canvas = h->createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::RectTransform>();
    auto& o = h->createObject("Outline", &canvas);
    o.addComponent<engine::RectTransform>().sizeDelta = {300, 80};
    o.transform().setPosition({320, 180, 0});
    auto& ring = o.addComponent<minigames::UIOutline>();
    ring._outlineWidth = c.width;
    ring._cornerRadius = c.radius;
    ring._cornerSegments = c.segments;
    ring._fillCenter = c.fill;
    ring.color = {1, 0, 0, 1};

    h.frame();
    screen.draw(h.runtime());

    int rows = 0;
    std::string cracked;
    for (int y = 0; y < 360; ++y) {
      int runs = 0;
      bool before = false;
      for (int x = 0; x < 640; ++x) {
        const bool on = screen.pixel(x, y) == red;
        // Counts the starts of runs: on, on, off, on gives 2. The flag is reset for each row, so a
        // run touching x = 0 counts too.
        runs += on && !before;
        before = on;
      }
      rows += runs > 0;
      // Rows without red pass here, so a ring that was not drawn at all is caught by the height
      // check below.
      if (runs > (c.fill ? 1 : 2)) cracked += " " + std::to_string(y);
    }
    EXPECT_EQ(cracked, "") << "rows with a crack";
    // At half scale the 80 units become 40 rows and the ring adds width / 2 above and below: 45
    // rows for width 5, 50 for width 10.
    EXPECT_NEAR(rows, 40 + static_cast<int>(c.width), 2) << "the ring's height on the screen";
  }
}

}  // namespace
