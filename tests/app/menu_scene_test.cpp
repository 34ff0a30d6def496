// The hub's scene file: every tile is wired to its operation and opens its
// scene, and everything a child can tap is big enough and inside the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "app/placeholder_scenes.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/rect_transform.h"
#include "platform/services.h"
#include "cli_fixture.h"

namespace {

struct Tile {
  const char* path;
  const char* event;  // "" for none
  const char* scene;
};

// Paths are those of the shipped scene file. Each event ends in 1 because it is the tile's first
// visit in a new harness; the play zone and the gallery report nothing from the hub.
const Tile kTiles[] = {
    {"Canvas/PlayZone", "", "PlayZoneScene"},
    {"Canvas/PlayHouse", "openPlayHouse1", "PlayRoomHome"},
    {"Canvas/AirHockey", "Openairhockey1", "AirHockeyHome"},
    {"Canvas/BasketBall", "Openbasketball1", "BasketBallHome"},
    {"Canvas/Bowling", "Openbowling1", "BowlingHome"},
    {"Canvas/Football", "OpenFootBall1", "FootballHome"},
    {"Canvas/Painting", "Openpaint1", "PaintingHome"},
    {"Canvas/Dart", "Opendart1", "DartHome"},
    {"Canvas/Cartoons", "Opencartoon1", "CartoonHome"},
    {"Canvas/MathQuiz", "Openmath1", "MathQuiz"},
    {"Canvas/Gallery", "", "Gallery"},
};

TEST(MenuScene, EveryTileOpensItsSceneAndReportsItsVisit) {
  for (const Tile& t : kTiles) {
    // Built anew for each tile, because a tap leaves the hub and raises a stored count.
    harness::Harness h(clitest::bundledConfig());
    platform::TestServices ts = platform::installTestServices(platform::testSettings(h.dataFolder()));
    app::addPlaceholderScenes(h.runtime());
    h.loadScene("MenuScene");
    engine::SceneObject* o = h->find(t.path);
    // A missing tile ends the whole test here, since the next line would follow a null pointer;
    // the later checks let the loop go on.
    ASSERT_NE(o, nullptr) << t.path;
    engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();

    h.tapScreen({r.x + r.width / 2, r.y + r.height / 2});
    // Long enough for the short delay that counted tiles have before their scene loads.
    h.step(0.5);

    std::vector<std::string> expected;
    if (*t.event) expected.push_back(t.event);
    // Compares the whole list, so a second event fails as much as a missing one.
    EXPECT_EQ(ts.analytics.events(), expected) << t.path;
    EXPECT_EQ(h->activeSceneName(), t.scene) << t.path;
  }
}

// These are prefixes as well as paths: each icon has a caption object whose path is the icon's
// with "Label" added.
const std::string kLinks[] = {"Canvas/Photos", "Canvas/Videos", "Canvas/Mail", "Canvas/Apps"};

// With outside links off (kiosk mode) the hub does not show the link icons
// it could not open; otherwise they are there.
TEST(MenuScene, TheOutsideLinkIconsShowOnlyWhileLinksCanOpen) {
  for (bool off : {false, true}) {
    harness::Harness h(clitest::bundledConfig());
    platform::Settings settings = platform::testSettings(h.dataFolder());
    // Set before the services are installed and the hub is loaded, so the hub starts with the
    // switch already in place.
    settings.outsideLinksOff = off;
    platform::TestServices ts = platform::installTestServices(settings);
    app::addPlaceholderScenes(h.runtime());
    h.loadScene("MenuScene");
    for (const std::string& link : kLinks) {
      // The icon must be found in both modes: with links off it is hidden, not removed.
      ASSERT_NE(h->find(link), nullptr) << link;
      EXPECT_EQ(h->find(link)->activeInHierarchy(), !off) << link << (off ? " with links off" : "");
      EXPECT_EQ(h->find(link + "Label")->activeInHierarchy(), !off) << link << "Label";
    }
  }
}

TEST(MenuScene, EveryButtonIsALargeTargetInsideTheScreenAndNoTwoOverlap) {
  // All three sizes are 16:9, so one scale taken from the height fits both directions.
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1024, 576}}) {
    harness::Harness hs(clitest::bundledConfig(w, h));
    clitest::installRecordingServices(hs.dataFolder());
    hs.loadScene("MenuScene");
    const float scale = static_cast<float>(h) / 720.f;

    std::vector<std::pair<std::string, engine::Rect>> buttons;
    // Only buttons that are showing count; a hidden one cannot be tapped and may share its place
    // with others.
    for (auto* b : hs->findComponents<engine::Button>())
      if (b->object().activeInHierarchy())
        buttons.emplace_back(b->object().path(), b->object().getComponent<engine::RectTransform>()->screenRect());
    ASSERT_GE(buttons.size(), 15u) << "11 tiles and 4 outside links";

    for (auto& [path, r] : buttons) {
      // The outside links are a grown-up's: small, where no game lies.
      const bool link = std::find(std::begin(kLinks), std::end(kLinks), path) != std::end(kLinks);
      // Minimums are given for a screen 720 high. At 1080 the scale is 1.5, so a tile needs 105
      // pixels and a link 66; at 576 it is 0.8, giving 56 and 35.2.
      EXPECT_GE(std::min(r.width, r.height), (link ? 44 : 70) * scale) << path << " at " << w << "x" << h;
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= static_cast<float>(w) && r.y + r.height <= static_cast<float>(h))
          << path << " at " << w << "x" << h;
    }
    for (std::size_t i = 0; i < buttons.size(); ++i)
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        const engine::Rect &a = buttons[i].second, &b = buttons[j].second;
        // Strict comparisons: two buttons that merely share an edge do not overlap.
        bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
        EXPECT_FALSE(overlap) << buttons[i].first << " and " << buttons[j].first << " at " << w << "x" << h;
      }
  }
}

// A child's taps land on the tiles and around them, a finger's width off;
// seeded random taps anywhere in that play area never reach an outside link,
// and the links keep a clear gap to every tile.
TEST(MenuScene, TapsOnAndAroundTheTilesNeverReachAnOutsideLink) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
    harness::Harness hs(clitest::bundledConfig(w, h));
    clitest::installRecordingServices(hs.dataFolder());
    hs.loadScene("MenuScene");
    const float scale = static_cast<float>(h) / 720.f, finger = 40 * scale;
    std::vector<engine::Rect> playArea, links;
    for (const Tile& t : kTiles) {
      const engine::Rect r = hs->find(t.path)->getComponent<engine::RectTransform>()->screenRect();
      // Grows the tile by a finger on all four sides: 40 pixels at 720, 60 at 1080, so width and
      // height each gain twice that.
      playArea.push_back({r.x - finger, r.y - finger, r.width + 2 * finger, r.height + 2 * finger});
    }
    for (const std::string& path : kLinks) {
      ASSERT_NE(hs->find(path), nullptr) << path;
      links.push_back(hs->find(path)->getComponent<engine::RectTransform>()->screenRect());
    }
    // The fixed seed starts the same sequence again for each screen size, so a failure can be
    // repeated.
    std::mt19937 random(20);
    int onTiles = 0, onLinks = 0;

    for (int i = 0; i < 10000; ++i) {
      // Picks a tile first and a point in its area second, so small tiles get as many taps as
      // large ones.
      const engine::Rect& area = playArea[random() % playArea.size()];
      const engine::Vec2 at{area.x + std::uniform_real_distribution<float>(0, area.width)(random),
                            area.y + std::uniform_real_distribution<float>(0, area.height)(random)};
      // Asks only what lies topmost under the point and presses nothing, so the hub stays loaded
      // for all 10000 taps.
      engine::Graphic* hit = hs->ui().raycast(at);
      if (!hit) continue;
      const std::string path = hit->object().path();
      // Tests whether the path starts with the link's, so a hit on a child object or the caption
      // counts too. No tile path begins another, so a hit adds at most one to onTiles.
      for (const std::string& link : kLinks) onLinks += path.rfind(link, 0) == 0;
      for (const Tile& t : kTiles) onTiles += path.rfind(t.path, 0) == 0;
    }

    EXPECT_EQ(onLinks, 0) << w << "x" << h;
    // Without this, no hits on links could simply mean that the taps hit nothing at all.
    EXPECT_GT(onTiles, 5000) << "the taps did reach the tiles";
    for (const engine::Rect& link : links)
      for (const engine::Rect& area : playArea) {
        // The play areas already include the finger's margin, so any overlap means a gap smaller
        // than that.
        const bool overlap = link.x < area.x + area.width && area.x < link.x + link.width &&
                             link.y < area.y + area.height && area.y < link.y + link.height;
        EXPECT_FALSE(overlap) << "a link within a finger's width of a tile at " << w << "x" << h;
      }
  }
}

}  // namespace
