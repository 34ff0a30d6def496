#include <gtest/gtest.h>

#include "screens/letterbox.h"

namespace {

struct FitCase {
  int outW, outH;
  float aspect;
  screens::Letterbox expected;
};

TEST(Letterbox, FitsTheLargestBoxOfTheCanvasProportionsCentred) {
  const FitCase cases[] = {
      {1280, 720, 16.f / 9, {0, 0, 1280, 720}},
      {1920, 1080, 16.f / 9, {0, 0, 1920, 1080}},
      {1024, 768, 16.f / 9, {0, 96, 1024, 576}},
      {2000, 720, 16.f / 9, {360, 0, 1280, 720}},
      {720, 1280, 16.f / 9, {0, 437, 720, 405}},
      {800, 600, 4.f / 3, {0, 0, 800, 600}},
      {300, 100, 0, {0, 0, 300, 100}},  // no usable proportions: the whole output
  };
  for (const auto& c : cases) {
    screens::Letterbox b = screens::fitLetterbox(c.outW, c.outH, c.aspect);
    EXPECT_TRUE(b.x == c.expected.x && b.y == c.expected.y && b.width == c.expected.width &&
                b.height == c.expected.height)
        << c.outW << "x" << c.outH << " at aspect " << c.aspect << ": expected " << c.expected.x << "," << c.expected.y
        << " " << c.expected.width << "x" << c.expected.height << ", got " << b.x << "," << b.y << " " << b.width
        << "x" << b.height;
  }
}

struct MapCase {
  float x, y;
  engine::Vec2 screen;
  bool inside;
};

TEST(Letterbox, MapsOutputPixelsToScreenPointsFromTheBottomLeftOfTheBox) {
  const screens::Letterbox box{0, 96, 1024, 576};  // 1024x768 output, bars above and below
  const MapCase cases[] = {
      {0, 96 + 576, {0, 0}, false},  // the box's bottom-left corner (the row below it)
      {0, 96, {0, 576}, true},       // its top-left corner
      {512, 384, {512, 288}, true},  // the centre
      {1023, 671, {1023, 1}, true},
      {500, 10, {500, 576}, false},   // on the upper bar: clamped to the top edge
      {500, 760, {500, 0}, false},    // on the lower bar: clamped to the bottom edge
      {-20, 300, {0, 372}, false},
  };
  for (const auto& c : cases) {
    engine::Vec2 p = screens::toScreen(box, c.x, c.y);
    EXPECT_TRUE(p == c.screen) << "output (" << c.x << ", " << c.y << "): expected (" << c.screen.x << ", "
                               << c.screen.y << "), got (" << p.x << ", " << p.y << ")";
    EXPECT_EQ(screens::inside(box, c.x, c.y), c.inside) << "output (" << c.x << ", " << c.y << ")";
  }
}

}  // namespace
