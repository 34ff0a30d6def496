// Every text a scene shows can be read where it is drawn: each frame is drawn
// twice, with its texts and without, so what a text stands on is seen exactly
// under its letters. A letter pixel that barely differs from what lies under
// it (a white word over a white cloud) is unreadable; a text may have few.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/placeholder_scenes.h"
#include "engine/storage/picture_files.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell_fixture.h"

namespace {

double luminance(engine::Color32 c) {
  auto lin = [](std::uint8_t v) {
    double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// The usual contrast ratio, 1 (none) to 21 (black on white).
double contrast(engine::Color32 a, engine::Color32 b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Reading {
  std::string text;
  int letterPixels = 0;
  double unreadableShare = 0;  // of the letter pixels, those under 1.5 : 1 against what they cover
};

using Frame = std::vector<engine::Color32>;

Frame grab(engine::Runtime& rt, shelltest::SoftwareScreen& screen) {
  screen.draw(rt);
  Frame f(static_cast<std::size_t>(1280 * 720));
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) f[static_cast<std::size_t>(y * 1280 + x)] = screen.pixel(x, y);
  return f;
}

// What each shown text of the runtime's current frame stands on. The frame is
// drawn three times: as it is, with every text in a marking colour (the
// pixels that change are the letters, whatever lies under them), and without
// texts (what lies under them).
std::vector<Reading> readTexts(engine::Runtime& rt, shelltest::SoftwareScreen& screen) {
  std::vector<engine::Text*> texts;
  for (engine::Text* t : rt.findComponents<engine::Text>())
    if (t->isActiveAndEnabled() && !t->text.empty() && t->drawColor().a >= 0.5f) texts.push_back(t);
  const Frame shown = grab(rt, screen);
  std::vector<engine::Color> colours;
  for (engine::Text* t : texts) {
    colours.push_back(t->color);
    // The marking colour: far from the text's own.
    t->color = luminance(engine::toColor32(t->color)) > 0.3 ? engine::Color{0, 0, 0, 1} : engine::Color{1, 1, 1, 1};
  }
  const Frame marked = grab(rt, screen);
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i]->color = colours[i];
  screen.drawing().setTextsShown(false);
  const Frame under = grab(rt, screen);
  screen.drawing().setTextsShown(true);

  std::vector<Reading> out;
  for (engine::Text* t : texts) {
    engine::RectTransform* rect = t->getComponent<engine::RectTransform>();
    if (!rect) continue;
    engine::Rect r = rect->screenRect();
    Reading reading{t->object().path() + " \"" + t->text + "\""};
    int unreadable = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(720, static_cast<int>(r.y + r.height)); ++y)
      for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(1280, static_cast<int>(r.x + r.width)); ++x) {
        const std::size_t i = static_cast<std::size_t>(y * 1280 + x);
        // A letter's core: where marking the text changed the pixel a lot.
        if (shelltest::colourDistance(shown[i], marked[i]) < 150) continue;
        ++reading.letterPixels;
        if (contrast(shown[i], under[i]) < 1.5) ++unreadable;
      }
    if (reading.letterPixels == 0) continue;
    reading.unreadableShare = static_cast<double>(unreadable) / reading.letterPixels;
    out.push_back(reading);
  }
  return out;
}

struct Moment {
  const char* scene;
  double seconds;
  const char* tap;  // a button clicked first, "" for none
  double after;
};

// Each scene as it opens, and the screens a child reaches in them.
const Moment kMoments[] = {
    {"MenuScene", 4, "", 0},          {"PlayZoneScene", 4, "", 0},  {"PlayRoomHome", 4, "", 0},
    {"MiniGamesHome", 4, "", 0},      {"MathQuiz", 4, "", 0},       {"CartoonHome", 4, "", 0},
    {"Gallery", 4, "", 0},            {"PaintingHome", 4, "", 0},   {"AirHockeyHome", 4, "", 0},
    {"FootballHome", 4, "", 0},       {"BasketBallHome", 4, "", 0}, {"BowlingHome", 4, "", 0},
    {"DartHome", 4, "", 0},           {"SolarSystemHome", 4, "", 0},
    // The reward break of every sports scene.
    {"AirHockeyHome", 30.2, "HUD/Reward", 2}, {"FootballHome", 30.2, "HUD/Reward", 2},
    {"BasketBallHome", 30.2, "HUD/Reward", 2}, {"BowlingHome", 30.2, "HUD/Reward", 2},
    {"DartHome", 30.2, "HUD/Reward", 2},
};

TEST(TextContrast, EveryTextCanBeReadOverWhatItIsDrawnOn) {
  for (const Moment& m : kMoments) {
    harness::Harness h(shelltest::bundledConfig(1280, 720));
    h->assets().setImageDecoder(engine::openImageFile);
    shelltest::installRecordingServices(h.dataFolder());
    app::addPlaceholderScenes(h.runtime());
    h.loadScene(m.scene);
    h.step(m.seconds);
    if (m.tap[0]) {
      engine::SceneObject* button = h->find(m.tap);
      ASSERT_TRUE(button) << m.scene << ": no " << m.tap;
      button->getComponent<engine::Button>()->onClick.invoke();
      h.step(m.after);
    }
    shelltest::SoftwareScreen screen;
    int checked = 0;
    for (const Reading& r : readTexts(h.runtime(), screen)) {
      if (r.letterPixels < 30) continue;
      ++checked;
      EXPECT_LE(r.unreadableShare, 0.10) << m.scene << " at " << m.seconds << " s: " << r.text << ", "
                                         << static_cast<int>(r.unreadableShare * 100) << "% of its "
                                         << r.letterPixels << " letter pixels are lost in what is under them";
    }
    RecordProperty(std::string(m.scene) + "@" + std::to_string(static_cast<int>(m.seconds)), checked);
  }
}

}  // namespace
