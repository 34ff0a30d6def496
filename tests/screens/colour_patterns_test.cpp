// Colour help: each colour of the colour games and the paint box carries a
// badge whose mark is its own, drawn only while the mode is on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "screens/colour_patterns.h"
#include "engine/storage/picture_files.h"
#include "sdl_fixture.h"

namespace {

using screens::ColourFamily;

// Splits 0xRRGGBB into opaque fractions of 255: 0x3A86FF gives 58/255, 134/255 and 255/255, about
// 0.23, 0.53 and 1.
engine::Color hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.f, static_cast<float>((rgb >> 8) & 0xff) / 255.f,
          static_cast<float>(rgb & 0xff) / 255.f, 1};
}

// The colours of the colour games and the paint box, as their scenes give them.
struct GameColour {
  // Completes the sprite name "swatch_" plus name in the badge test, so it must match a bundled
  // picture.
  const char* name;
  unsigned rgb;
  ColourFamily family;
};
// The order matters: the badge test takes index 4 as blue and compares the tinted blob with it.
const GameColour kGameColours[] = {
    {"red", 0xFF595E, ColourFamily::Red},       {"orange", 0xFF924C, ColourFamily::Orange},
    {"yellow", 0xFFCA3A, ColourFamily::Yellow}, {"green", 0x3DBB6B, ColourFamily::Green},
    {"blue", 0x3A86FF, ColourFamily::Blue},     {"purple", 0x9B5DE5, ColourFamily::Purple},
    {"pink", 0xFF70A6, ColourFamily::Pink},     {"brown", 0xA0673C, ColourFamily::Brown},
    {"black", 0x33313B, ColourFamily::Black},   {"white", 0xFFFFFF, ColourFamily::White},
};

TEST(ColourHelp, EveryColourOfTheGamesFallsInAFamilyOfItsOwn) {
  std::set<ColourFamily> seen;
  for (const GameColour& c : kGameColours) {
    EXPECT_EQ(screens::colourFamilyOf(hex(c.rgb)), c.family) << c.name;
    seen.insert(c.family);
  }
  // A set drops duplicates, so ten entries prove that no two rows of the table expect the same
  // family.
  EXPECT_EQ(seen.size(), std::size(kGameColours));
  EXPECT_EQ(screens::colourFamilyOf(hex(0x9AA3AE)), ColourFamily::Grey);
}

// A 1280 x 720 canvas on a 1280 x 720 screen: canvas units are screen pixels.
class ColourBadges : public testing::Test {
 protected:
  // Uses h_, which is declared before canvas_ and therefore already built. The decoder is set
  // here, before picture() asks for any sprite.
  ColourBadges() : canvas_(h_->createObject("Canvas")) {
    h_->assets().setImageDecoder(engine::decodeImageFile);
    canvas_.addComponent<engine::Canvas>();
    canvas_.addComponent<engine::RectTransform>();
  }
  // Places a square picture on the canvas. With anchors and pivot at zero, `corner` is its point
  // of smallest x and y, and it reaches kSide units from there on both axes.
  engine::Image& picture(const std::string& sprite, engine::Vec2 corner, engine::Color tint = {1, 1, 1, 1}) {
    auto& o = h_->createObject(sprite, &canvas_);
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.sizeDelta = {kSide, kSide};
    o.transform().setPosition({corner.x, corner.y, 0});
    auto& img = o.addComponent<engine::Image>();
    img.sprite = h_->assets().sprite(sprite);
    img.color = tint;
    // An EXPECT because the function returns a reference, and an ASSERT would need a void one.
    EXPECT_TRUE(img.sprite) << sprite;
    return img;
  }
  // The badge's corner of a picture at `corner`, as light and dark cells.
  std::string badgeOf(engine::Vec2 corner) {
    std::string cells;
    // The badge is taken to be 0.36 of the side, 39.6 pixels, with its centre 21.78 in from the
    // two far edges. For a corner at (40, 480) that centre is (128.22, 568.22). These fractions
    // have to agree with the drawing, or the samples miss the mark.
    const float d = 0.36f * kSide, cx = corner.x + kSide - d * 0.55f, cy = corner.y + kSide - d * 0.55f;
    for (int y = -3; y <= 3; ++y)
      for (int x = -3; x <= 3; ++x) {
        // Seven by seven samples, an eighth of the badge apart, so the outermost lie 14.85 pixels
        // from the centre and stay within it.
        const engine::Color32 p = screen_.pixel(static_cast<int>(cx + static_cast<float>(x) * d / 8),
                                                    static_cast<int>(cy + static_cast<float>(y) * d / 8));
        // Dark means an average channel below 120, a sum under 360: the black 0x33313B sums to 159
        // and gives '#', the blue 0x3A86FF to 447 and gives '.'.
        cells += p.r + p.g + p.b < 3 * 120 ? '#' : '.';
      }
    return cells;
  }
  // The mode is set before the frame runs and is drawn, so the pixels read afterwards belong to
  // it.
  void draw(bool colourHelp) {
    screen_.drawing().setColourHelp(colourHelp);
    h_.frame();
    screen_.draw(h_.runtime());
  }

  static constexpr float kSide = 110;
  harness::Harness h_{sdltest::bundledConfig()};
  sdltest::SoftwareScreen screen_;
  engine::SceneObject& canvas_;
};

TEST_F(ColourBadges, EachColourShowsItsOwnMarkOnlyWhileColourHelpIsOn) {
  std::vector<engine::Vec2> corners;
  for (std::size_t k = 0; k < std::size(kGameColours); ++k) {
    // Steps of 120 leave gaps of 10 between pictures 110 wide; the tenth ends at 1230, still on
    // the screen.
    corners.push_back({40 + 120.f * static_cast<float>(k), 480});
    picture(std::string("swatch_") + kGameColours[k].name, corners.back());
  }
  // The colour drag game's blob is a white picture the game tints.
  const engine::Vec2 blob{40, 300}, plain{200, 300};
  picture("blob_white", blob, hex(0x3A86FF));
  picture("hub_playzone", plain);

  // The same scene is sampled first with the mode off, so a later difference can come only from
  // the mode.
  draw(false);
  std::vector<std::string> without;
  for (auto c : corners) without.push_back(badgeOf(c));
  const std::string blobWithout = badgeOf(blob), plainWithout = badgeOf(plain);
  draw(true);
  if (const char* dir = std::getenv("PLAYNEST_SCREENSHOTS")) screen_.save(std::filesystem::path(dir) / "colour-help.png");
  std::set<std::string> marks;
  for (std::size_t k = 0; k < corners.size(); ++k) {
    const std::string with = badgeOf(corners[k]);
    EXPECT_NE(with, without[k]) << kGameColours[k].name << " has a badge";
    // Equal marks fall together in the set, which the size check below then reveals.
    marks.insert(with);
  }

  EXPECT_EQ(marks.size(), corners.size()) << "no two colours share a mark";
  // Both come from 0x3A86FF, one as a tint over a white picture and one as a swatch picture, so
  // the mark must follow the colour and not the way it is made.
  EXPECT_EQ(badgeOf(blob), badgeOf(corners[4])) << "the blue blob has the blue swatch's mark";
  EXPECT_NE(badgeOf(blob), blobWithout);
  EXPECT_EQ(badgeOf(plain), plainWithout) << "a picture that is no colour gets none";
}

}  // namespace
