// The grown-ups' gate at every window size from 800 x 450 to 2560 x 1440: the
// sum and the typed digits stand clear of every key, and in the drawn picture
// no key or button colour lies over either text.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/storage/picture_files.h"
#include "screens/gate_keypad.h"
#include "screens/grown_up_panel.h"
#include "screens/grown_up_settings.h"
#include "shell_fixture.h"

namespace {

// The comparisons are strict, so rectangles that only share an edge do not meet: one spanning x 0
// to 10 and one starting at x 10 give 10 < 10, which is false.
bool meets(engine::Rect a, engine::Rect b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// Edges may coincide here, unlike in meets: a text that exactly fills the card still counts as
// within it.
bool within(engine::Rect in, engine::Rect out) {
  return in.x >= out.x && in.y >= out.y && in.x + in.width <= out.x + out.width && in.y + in.height <= out.y + out.height;
}

struct Size {
  int width, height;
};
// Every entry is 16:9, so the height alone gives the scale used below, from 450 / 720 = 0.625 up
// to 1440 / 720 = 2.
const Size kSizes[] = {{800, 450}, {1024, 576}, {1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};

// The key gold, the OK green and the close grey, as the keypad paints them.
const engine::Color32 kButtonColours[] = {{255, 196, 61, 255}, {61, 186, 107, 255}, {166, 176, 191, 255}};

TEST(GateKeypad, NoTextIsCoveredAtAnyWindowSize) {
  for (Size size : kSizes) {
    const float s = static_cast<float>(size.height) / 720.f;
    screens::GateKeypad pad;
    // This pad is the test's own copy of the layout. The panel further down is never asked for its
    // keys, so the taps and the pixel checks hold only while the panel centres and scales its gate
    // the same way.
    pad.layOut({static_cast<float>(size.width) / 2, static_cast<float>(size.height) / 2}, s);
    std::vector<engine::Rect> buttons(pad.keys.begin(), pad.keys.end());
    buttons.push_back(pad.ok);
    buttons.push_back(pad.close);
    for (engine::Rect text : {pad.question, pad.entry}) {
      EXPECT_TRUE(within(text, pad.card)) << size.width << " x " << size.height;
      for (engine::Rect b : buttons) EXPECT_FALSE(meets(text, b)) << size.width << " x " << size.height;
    }

    // The panel's gate, opened by a held gear, with 1 and 0 typed.
    harness::Harness h(shelltest::bundledConfig(size.width, size.height));
    h->assets().setImageDecoder(engine::openImageFile);
    auto folder = harness::makeTempFolder("playnest-gate");
    screens::GrownUpSettings settings(folder);
    screens::GrownUpPanel panel(&settings, settings.stored(), false, folder, 7);
    shelltest::SoftwareScreen screen(size.width, size.height);
    screen.overlays().attach(&panel);
    panel.update(size.width, size.height, 0);
    const engine::Rect g = panel.gearRect();
    panel.pointer(screens::PointerPhase::Down, {g.x + g.width / 2, g.y + g.height / 2}, 0);
    // The press began at time 0 and the finger is still down, so this update falls exactly on the
    // hold length: the limit itself must already count as held.
    panel.update(size.width, size.height, screens::GrownUpPanel::kGearHold);
    panel.pointer(screens::PointerPhase::Up, {g.x + g.width / 2, g.y + g.height / 2}, screens::GrownUpPanel::kGearHold);
    ASSERT_EQ(panel.screen(), screens::GrownUpPanel::Screen::Gate);
    for (int digit : {1, 0}) {
      // The keys are indexed by their digit, so keys[1] is tapped first and keys[0] second.
      const engine::Rect k = pad.keys[static_cast<std::size_t>(digit)];
      const engine::Vec2 at{k.x + k.width / 2, k.y + k.height / 2};
      panel.pointer(screens::PointerPhase::Down, at, 3);
      panel.pointer(screens::PointerPhase::Up, at, 3);
    }
    // "Then OK." has 8 characters, so its first occurrence must start 8 before the end: in a
    // 30-character question, at index 22. That makes it the closing words.
    ASSERT_EQ(panel.gateQuestion(3).find("Then OK."), panel.gateQuestion(3).size() - 8) << panel.gateQuestion(3);
    screen.overlays().update(size.width, size.height);
    screen.draw(h.runtime());
    if (const char* dir = std::getenv("PLAYNEST_SCREENSHOTS"); dir && size.width == 1280)
      EXPECT_TRUE(screen.save(std::filesystem::path(dir) / "parental_gate_panel.png"));
    screen.overlays().attach(nullptr);

    for (engine::Rect text : {pad.question, pad.entry}) {
      // Covered pixels are those within 6 of a button colour, a narrow margin that allows for
      // slight differences in drawing. Inked pixels lie more than 60 from the pale cream, so faint
      // edge pixels do not count as text.
      int covered = 0, inked = 0;
      for (int y = static_cast<int>(text.y); y < static_cast<int>(text.y + text.height); ++y)
        for (int x = static_cast<int>(text.x); x < static_cast<int>(text.x + text.width); ++x) {
          engine::Color32 c = screen.pixel(x, y);
          for (engine::Color32 b : kButtonColours) covered += shelltest::colourDistance(c, b) <= 6;
          inked += shelltest::colourDistance(c, {255, 245, 224, 255}) > 60;
        }
      EXPECT_EQ(covered, 0) << size.width << " x " << size.height << ": a button lies over a text";
      // Text area grows with the square of the scale, and so does the minimum: 58 pixels at 800 x
      // 450, 150 at 1280 x 720 and 600 at 2560 x 1440. Without this check an empty gate would pass
      // the covered test.
      EXPECT_GT(inked, static_cast<int>(150 * s * s)) << size.width << " x " << size.height << ": the text is not drawn";
    }
  }
}

}  // namespace
