// UI layout: rect transform placement, the canvas scaler, text layout and
// links, sliders and scrollbars, UI from scene files.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/button.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;
using uitest::str;

namespace {

// Each test gets a new object of this class and with it a new harness and canvas, so screen sizes
// and canvas settings changed in one test do not reach another.
class UiLayoutTest : public ::testing::Test, public uitest::UiFixture {};

// The reference is the point at the child's pivot fraction within its anchor rectangle. For the
// bottom-left case the parent's corner is at (-200, -100) from its centred pivot, and adding (10,
// 20) gives (-190, -80).
TEST_F(UiLayoutTest, AnchoredPositionIsThePivotsOffsetFromTheAnchorReference) {
  struct Case {
    const char* name;
    // Local positions are measured from the parent's pivot, so the same anchors give other numbers
    // when this changes: the top-right corner is (400, 200) from a pivot at (0, 0).
    Vec2 parentPivot;
    // The braces in the table fill anchorMin, anchorMax, pivot, sizeDelta and anchoredPosition, in
    // that order.
    uitest::Placement child;
    Vec2 localPosition;  // expected
    // Size is the span between the anchors plus sizeDelta: 400 - 20 = 380 when stretched, 0.5 *
    // 400 + 0 = 200 when partly stretched, and sizeDelta alone when the anchors coincide.
    Vec2 size;           // expected
  };
  // Parent rectangle 400 x 200.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 30}, {10, 20}}, {10, 20}, {50, 30}},
      {"bottom-left anchor", {0.5f, 0.5f}, {{0, 0}, {0, 0}, {0, 0}, {50, 30}, {10, 20}}, {-190, -80}, {50, 30}},
      {"top-right anchor, parent pivot at its corner",
       {0, 0}, {{1, 1}, {1, 1}, {1, 1}, {50, 30}, {10, 20}}, {410, 220}, {50, 30}},
      {"stretched both ways", {0.5f, 0.5f}, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {3, 4}}, {3, 4}, {380, 180}},
      {"stretched along the top", {0, 0}, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, -5}}, {200, 195}, {400, 40}},
      {"partly stretched, left pivot", {0.5f, 0.5f}, {{0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {0, 30}, {7, 0}},
       {-93, 0}, {200, 30}},
  };
  for (const Case& c : cases) {
    auto& parent = place(std::string("parent ") + c.name, nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, c.parentPivot, {400, 200}, {}});
    auto& child = place(c.name, &parent.object(), c.child);

    Vec2 local = child.transform().localPosition().xy();
    EXPECT_NEAR(local.x, c.localPosition.x, 1e-3) << c.name << ": expected " << str(c.localPosition) << ", got " << str(local);
    EXPECT_NEAR(local.y, c.localPosition.y, 1e-3) << c.name << ": expected " << str(c.localPosition) << ", got " << str(local);
    EXPECT_EQ(child.size(), c.size) << c.name << ": expected " << str(c.size) << ", got " << str(child.size());
    // The way back: the anchored position worked out from the placed child has to match the one it
    // was given.
    EXPECT_NEAR(child.anchoredPosition().x, c.child.anchoredPosition.x, 1e-3) << c.name << ": read back";
    EXPECT_NEAR(child.anchoredPosition().y, c.child.anchoredPosition.y, 1e-3) << c.name << ": read back";
  }
}

// The pivot is the bottom-left corner, so scaling leaves that corner at (640, 360) and stretches
// the rectangle away from it: 200 * 2 = 400 wide and 100 * 0.5 = 50 high.
TEST_F(UiLayoutTest, WorldRectIncludesScaleAndMovesWithTheLocalPosition) {
  auto& panel = place("panel", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0, 0}});
  panel.transform().setLocalScale({2, 0.5f, 1});

  EXPECT_EQ(panel.worldRect(), (Rect{640, 360, 400, 50})) << str(panel.worldRect());
  // Moves the element through its transform instead of its anchored position; the anchored
  // position has to follow, as both describe the same place.
  panel.transform().setLocalPosition({-40, 10, 0});
  EXPECT_EQ(panel.anchoredPosition(), (Vec2{-40, 10}));
  EXPECT_EQ(panel.screenRect(), (Rect{600, 370, 400, 50})) << str(panel.screenRect());
}

// The scale is (width / 1280)^(1 - match) * (height / 720)^match. At 640 x 1440 and match 0.5 the
// ratios 0.5 and 2 cancel out to 1, where a plain average would give 1.25.
TEST_F(UiLayoutTest, CanvasScaleFactorBlendsWidthAndHeightInLogSpace) {
  struct Case {
    int width, height;
    float match;
    float scale;  // expected
  };
  const float root2 = std::sqrt(2.f);
  // In the last case the height ratio is 1, so a weight held at 1 gives scale 1; used as it is,
  // 1.5 would give 2^-0.5, about 0.71.
  const Case cases[] = {
      {1280, 720, 0, 1},        {2560, 1440, 0, 2},       {1920, 1080, 1, 1.5f},  {1280, 1440, 0, 1},
      {1280, 1440, 1, 2},       {1280, 1440, 0.5f, root2}, {2560, 720, 0.5f, root2}, {640, 1440, 0.5f, 1},
      {2560, 720, 1.5f, 1},  // a weight above 1 counts as 1
  };
  for (const Case& c : cases) {
    h->setScreenSize(c.width, c.height);
    canvas().matchWidthOrHeight = c.match;

    EXPECT_NEAR(canvas().scaleFactor(), c.scale, 1e-5) << c.width << "x" << c.height << " match " << c.match;
    // The canvas size is in canvas units, so size times scale has to give back the screen width at
    // any match.
    EXPECT_NEAR(canvas().size().x * canvas().scaleFactor(), static_cast<float>(c.width), 1e-2);
  }
}

TEST_F(UiLayoutTest, ElementsStayAnchoredInScreenPixelsWhenTheScreenChanges) {
  // The corner hangs from the top right by its own top-right corner, so its negative position is a
  // margin inwards. The bar's width comes from its anchors alone, as its sizeDelta is 0 across.
  auto& corner = place("corner", nullptr, {{1, 1}, {1, 1}, {1, 1}, {100, 100}, {-10, -10}});
  auto& bar = place("bar", nullptr, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {0, 0}});
  h.frame();
  // At scale 1 the left edge is 1280 - 10 - 100 = 1170 and the lower edge 720 - 10 - 100 = 610.
  EXPECT_EQ(corner.screenRect(), (Rect{1170, 610, 100, 100})) << str(corner.screenRect());

  h->setScreenSize(1920, 1080);
  h.frame();

  // Scale 1.5: the corner keeps its 10-unit margin (15 px) and its size (150 px).
  Rect r = corner.screenRect();
  EXPECT_NEAR(r.x, 1920 - 15 - 150, 1e-2) << str(r);
  EXPECT_NEAR(r.y, 1080 - 15 - 150, 1e-2) << str(r);
  EXPECT_NEAR(r.width, 150, 1e-2) << str(r);
  // The canvas object sits at the middle of the screen in pixels, so it moves when the screen size
  // does.
  EXPECT_EQ(canvasObject().transform().position(), (Vec3{960, 540, 0}));
  // A bar stretched along the bottom still spans the whole width.
  Rect b = bar.screenRect();
  EXPECT_NEAR(b.x, 0, 1e-2) << str(b);
  EXPECT_NEAR(b.width, 1920, 1e-2) << str(b);
  EXPECT_NEAR(b.y, 0, 1e-2) << str(b);

  // A taller screen at scale 1 makes the canvas taller: the corner follows the top edge.
  h->setScreenSize(1280, 1440);
  h.frame();

  // The width is back at 1280 and the default match goes by width, so the scale is 1 although the
  // height has doubled. The corner's lower edge is then 1440 - 10 - 100 = 1330.
  EXPECT_EQ(corner.screenRect(), (Rect{1170, 1330, 100, 100})) << str(corner.screenRect());
  EXPECT_EQ(bar.screenRect(), (Rect{0, 0, 1280, 50})) << str(bar.screenRect());
}

// A space where a line wraps belongs to neither line, and a word longer than a line is cut at the
// last glyph that fits. The last case has four letters of two bytes each in a width for four
// glyphs, so counting bytes would wrap it.
TEST(TextLayout, WrapsAtSpacesCutsLongWordsAndAligns) {
  struct Case {
    const char* name;
    const char* text;
    float width;
    TextAlignment alignment;
    std::vector<std::string> lines;  // expected
    float firstX;                    // expected x of the first line
  };
  // Font size 10: glyphs 5.5 wide, lines 12 apart; 44 units hold 8 glyphs.
  const Case cases[] = {
      {"fits", "hello", 44, TextAlignment::UpperLeft, {"hello"}, 0},
      {"wraps at the space", "hello world", 44, TextAlignment::UpperLeft, {"hello", "world"}, 0},
      {"space at the line end", "abcdefgh ij", 44, TextAlignment::UpperLeft, {"abcdefgh", "ij"}, 0},
      {"long word is cut", "abcdefghijk", 44, TextAlignment::UpperLeft, {"abcdefgh", "ijk"}, 0},
      {"hard break", "ab\ncd", 44, TextAlignment::UpperLeft, {"ab", "cd"}, 0},
      {"centred", "ab", 44, TextAlignment::MiddleCenter, {"ab"}, (44 - 11) / 2.f},
      {"right", "ab", 44, TextAlignment::LowerRight, {"ab"}, 44 - 11},
      {"letters beyond ASCII count once", "çğış", 22, TextAlignment::UpperLeft, {"çğış"}, 0},
  };
  for (const Case& c : cases) {
    TextLayout layout = layoutText(c.text, 10, {c.width, 60}, c.alignment);

    std::vector<std::string> got;
    // Lines are given as byte ranges of the source text, not as glyph counts, so substr returns
    // whole letters even for text beyond ASCII.
    for (auto& line : layout.lines) got.push_back(std::string(c.text).substr(line.firstByte, line.byteCount));
    EXPECT_EQ(got, c.lines) << c.name;
    // Stops the test before lines[0] is read from an empty layout.
    ASSERT_FALSE(layout.lines.empty()) << c.name;
    EXPECT_FLOAT_EQ(layout.lines[0].box.x, c.firstX) << c.name;
  }
}

// y grows upwards and a box's y is its lower edge. From the top, 60 - 12 = 48 and then 36.
// Centred, two lines take 24 of the 60 units, which leaves 18 below the lower line and puts the
// upper one at 30.
TEST(TextLayout, LinesStackDownFromTheTopOrSitCentred) {
  TextLayout top = layoutText("ab\ncd", 10, {44, 60}, TextAlignment::UpperLeft);
  TextLayout middle = layoutText("ab\ncd", 10, {44, 60}, TextAlignment::MiddleLeft);

  EXPECT_FLOAT_EQ(top.lines[0].box.y, 48);
  EXPECT_FLOAT_EQ(top.lines[1].box.y, 36);
  EXPECT_FLOAT_EQ(middle.lines[0].box.y, 30);
  EXPECT_FLOAT_EQ(middle.lines[1].box.y, 18);
}

// Link ranges count in the plain text, after the tags are gone, and the end is exclusive: "Visit
// our " has 10 characters, so "page" is 10 to 14. A style tag inside a link does not shift its
// range, and an unknown tag stays as ordinary text.
TEST(RichText, LinksAreParsedAndStyleTagsDropped) {
  RichText r = parseRichText(R"(Visit <b>our</b> <link="https://example.org/a">page</link> or <link="mailto:x@y.z"><color=#ff0000>mail</color></link>)");

  EXPECT_EQ(r.plain, "Visit our page or mail");
  ASSERT_EQ(r.links.size(), 2u);
  EXPECT_EQ(r.links[0].id, "https://example.org/a");
  EXPECT_EQ(r.links[0].begin, 10u);
  EXPECT_EQ(r.links[0].end, 14u);
  EXPECT_EQ(r.links[1].id, "mailto:x@y.z");
  EXPECT_EQ(r.links[1].begin, 18u);
  EXPECT_EQ(r.links[1].end, 22u);
  EXPECT_EQ(parseRichText("a <unknown> b").plain, "a <unknown> b");
}

TEST_F(UiLayoutTest, LinkUnderAScreenPointMatchesTheLayout) {
  // 220 x 48 text at the canvas centre, pivot bottom-left: its rectangle
  // starts at (640, 360); font 20 gives glyphs 11 wide, lines 24 high, 20 glyphs a line.
  auto& rt = place("message", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 48}, {0, 0}});
  // No frame is run in this test, so linkAt has to work out the layout itself when it is asked.
  auto& text = rt.object().addComponent<Text>();
  text.fontSize = 20;
  text.text = R"(Tap <link="https://example.org/page">this page</link> now or later)";
  struct Case {
    const char* name;
    Vec2 screen;
    std::optional<std::string> link;  // expected
  };
  // The upper edge of the text. Lines are 24 high, so top - 12 is the middle of the first line and
  // top - 36 the middle of the second.
  const float top = 360 + 48;
  // In the plain text "Tap " fills glyphs 0 to 3 and the link glyphs 4 to 12. Each x is 640 plus
  // glyph * 11 plus a few pixels, so it falls inside the glyph meant.
  const Case cases[] = {
      {"first glyph of the link", {640 + 4 * 11 + 1, top - 12}, "https://example.org/page"},
      {"last glyph of the link", {640 + 12 * 11 + 10, top - 12}, "https://example.org/page"},
      {"glyph before the link", {640 + 3 * 11 + 5, top - 12}, std::nullopt},
      {"glyph after the link", {640 + 14 * 11 + 5, top - 12}, std::nullopt},
      {"second line", {640 + 5, top - 36}, std::nullopt},
      {"outside the text", {630, top - 12}, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text.linkAt(c.screen), c.link) << c.name << " at " << str(c.screen);
  // With rich text off the tags are ordinary characters, so plainText() returns the text as it was
  // written.
  text.richText = false;
  EXPECT_EQ(text.linkAt({640 + 5 * 11, top - 12}), std::nullopt) << "plain text has no links";
  EXPECT_EQ(text.plainText(), text.text);
}

TEST_F(UiLayoutTest, ALinkWrappedOntoTheNextLineIsFoundThere) {
  auto& rt = place("message", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 48}, {0, 0}});
  auto& text = rt.object().addComponent<Text>();
  text.fontSize = 20;
  text.text = R"(Open the <link="L">door</link>)";  // "Open the " fills 9 of 10 glyphs, "door" wraps

  // The third glyph of the second line, within "door".
  EXPECT_EQ(text.linkAt({640 + 2 * 11, 360 + 48 - 36}), "L");
  // The tenth column of the first line, where "door" would have begun had it not wrapped.
  EXPECT_EQ(text.linkAt({640 + 9 * 11 + 2, 360 + 48 - 12}), std::nullopt);
}

TEST_F(UiLayoutTest, SliderValueStaysInItsRange) {
  struct Case {
    float min, max;
    bool whole;
    float set;
    float read;  // expected
  };
  // Whole numbers are rounded to the nearest, 4.6 to 5, and still kept in range, 0 to 2. A range
  // of a single value, 5 to 5, reads 5 whatever is set.
  const Case cases[] = {{0, 1, false, 0.4f, 0.4f}, {0, 1, false, 1.7f, 1}, {0, 1, false, -3, 0},
                        {2, 10, true, 4.6f, 5},    {2, 10, true, 0, 2},    {5, 5, false, 9, 5}};
  auto& slider = place("slider", nullptr, {}).object().addComponent<Slider>();
  for (const Case& c : cases) {
    slider.minValue = c.min;
    slider.maxValue = c.max;
    slider.wholeNumbers = c.whole;
    // Set last, because the value is fitted to the range and rounding in force; the one slider is
    // used for all cases.
    slider.setValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.read) << "range " << c.min << ".." << c.max << " set " << c.set;
  }
}

// The comparison is made after clamping: 2 becomes 1 and counts as a change, while 3 also becomes
// 1 and is not reported.
TEST_F(UiLayoutTest, SliderReportsChangesOnlyWhenTheValueMoves) {
  auto& slider = place("slider", nullptr, {}).object().addComponent<Slider>();
  int changes = 0;
  slider.onValueChanged.addListener([&] { ++changes; });

  slider.setValue(0.5f);
  slider.setValue(0.5f);
  slider.setValue(2);
  slider.setValue(3);

  EXPECT_EQ(changes, 2);
  EXPECT_FLOAT_EQ(slider.value(), 1);
}

TEST_F(UiLayoutTest, DraggingASliderSetsItsValueFromThePointer) {
  auto& rt = place("slider", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 40}, {0, 0}});
  // Pointer hits are found on graphics, so the slider needs an image on its object to be pressed.
  rt.object().addComponent<Image>();
  auto& slider = rt.object().addComponent<Slider>();
  slider.maxValue = 10;
  h.frame();

  // The slider spans 440 to 840, so this is (540 - 440) / 400 = 0.25 of a range of 10. The press
  // alone sets the value, without a drag.
  h.pressScreen({540, 360});  // a quarter along
  h.frame();
  EXPECT_FLOAT_EQ(slider.value(), 2.5f);
  h.moveScreen({1000, 360});  // past the end
  h.frame();
  EXPECT_FLOAT_EQ(slider.value(), 10);
  // Switched off while the pointer is still down: the move to the middle, which would mean 5, must
  // leave the value at 10.
  slider.interactable = false;
  h.moveScreen({640, 360});
  h.frame();
  EXPECT_FLOAT_EQ(slider.value(), 10);
}

TEST_F(UiLayoutTest, ScrollbarValueIsClampedToZeroToOne) {
  auto& bar = place("bar", nullptr, {}).object().addComponent<Scrollbar>();
  int changes = 0;
  bar.onValueChanged.addListener([&] { ++changes; });

  bar.setValue(1.4f);
  EXPECT_FLOAT_EQ(bar.value(), 1);
  bar.setValue(-0.2f);
  EXPECT_FLOAT_EQ(bar.value(), 0);
  // The bar is already at 0 after the clamped -0.2, so this call must not be reported as a third
  // change.
  bar.setValue(0);
  EXPECT_EQ(changes, 2);
}

struct Clicks : Component {
  // Gives the methods the names by which a scene file's "op" can call them; Add receives the
  // file's "arg" as its number.
  static void reflect(ClassBuilder<Clicks>& c) { c.op("Hit", &Clicks::Hit).op("Add", &Clicks::Add); }
  void Hit() { ++hits; }
  void Add(int n) { total += n; }
  int hits = 0, total = 0;
};

TEST_F(UiLayoutTest, SceneFilesBuildUiWithAnchoredPositionsAndBindings) {
  // Has to come before the load, which looks the component up by this name. The registry is global
  // and not part of the fixture, so the name is made specific to this test.
  Registry::global().add<Clicks>("ClicksForUiScene");
  auto scene = nlohmann::json::parse(R"({"objects": [
    {"name": "Counter", "components": [{"type": "ClicksForUiScene"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [640, 360]}],
     "children": [
      {"name": "Play", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
         "sizeDelta": [100, 50], "anchoredPosition": [-20, 10]},
        {"type": "Image", "color": [1, 0, 0, 0.5], "materialColor": [0, 1, 0, 1]},
        {"type": "Button", "onClick": [{"target": "Counter", "component": "ClicksForUiScene", "op": "Add", "arg": 3}]}]},
      {"name": "Label", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 40]},
        {"type": "Text", "text": "Hello", "fontSize": 24, "alignment": "MiddleCenter", "raycastTarget": false}]}]}]})");

  SceneLoader(h.runtime()).load(scene, "ui.json");
  h.frame();

  // Reference 640 x 360 on a 1280 x 720 screen: scale 2.
  auto* play = h->find("Canvas/Play")->getComponent<RectTransform>();
  EXPECT_EQ(play->anchoredPosition(), (Vec2{-20, 10}));
  // Anchored bottom right: the margin of 20 becomes 40 px and the width of 100 becomes 200 px, so
  // the left edge is at 1040.
  EXPECT_EQ(play->screenRect(), (Rect{1280 - 40 - 200, 20, 200, 100})) << str(play->screenRect());
  auto* label = h->find("Canvas/Label")->getComponent<Text>();
  EXPECT_EQ(label->alignment, TextAlignment::MiddleCenter);
  // The drawn colour is the product of both colours channel by channel: red 1 * 0, green 0 * 1,
  // blue 0 * 0 or 0 * 1 all give 0, and alpha is 0.5 * 1.
  EXPECT_EQ(h->find("Canvas/Play")->getComponent<Image>()->drawColor(), (Color{0, 0, 0, 0.5f}));

  // Inside the button, which covers 1040 to 1240 by 20 to 120. One tap has to call Add exactly
  // once with 3.
  h.tapScreen({1100, 60});
  EXPECT_EQ(h->find("Counter")->getComponent<Clicks>()->total, 3);
}

TEST_F(UiLayoutTest, AnUnknownAlignmentNamesTheChoices) {
  auto scene = nlohmann::json::parse(R"({"objects": [{"name": "t", "components": [
      {"type": "Text", "alignment": "Middle"}]}]})");

  try {
    SceneLoader(h.runtime()).load(scene, "text.json");
    // Reached only if the load returns normally. An exception of a type other than SceneError is
    // not caught below and fails the test as well.
    FAIL() << "an unknown alignment was accepted";
  } catch (const SceneError& e) {
    std::string what = e.what();
    // The message has to name the field at fault and list a valid choice, so that someone editing
    // a scene file can correct it from the text alone.
    EXPECT_NE(what.find("alignment"), std::string::npos) << what;
    EXPECT_NE(what.find("MiddleCenter"), std::string::npos) << what;
  }
}

}  // namespace
