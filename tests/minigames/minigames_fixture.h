#pragma once
// The one fixture of the mini-game tests: the play-house fixture (a harness,
// scenes built in code, object lookup, the sounds played) with the mini-game
// components registered and their statics reset, plus pictures and sprites
// made in code and a few readers the games' tests share.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite_display.h"
#include "playhouse_fixture.h"

namespace minigames::test {

using playhouse::test::addHouseCatalogue;
using playhouse::test::addMainCamera;
using playhouse::test::configure;
using playhouse::test::makeClip;
using playhouse::test::near;
using playhouse::test::show;

// Puts every static of the mini-games back to its value at static initialisation.
void resetMinigameStatics();

// A sprite named `name`, `height` texture pixels tall at 100 pixels per unit.
std::shared_ptr<engine::Sprite> makeSprite(engine::Runtime& rt, const std::string& name, float width = 100,
                                           float height = 100);
// Sprites "<prefix>0" .. "<prefix><count - 1>".
std::vector<std::shared_ptr<engine::Sprite>> makeSprites(engine::Runtime& rt, const std::string& prefix, int count);

// A width x height texture of one colour, registered as texture and sprite `name`.
std::shared_ptr<engine::Sprite> addPicture(engine::Runtime& rt, const std::string& name, int width, int height,
                                           engine::Color32 color = {200, 40, 40, 255});

// The name of the sprite a display shows, "" without one.
std::string spriteName(const engine::SpriteDisplay& d);
float alpha(const engine::SpriteDisplay& d);

class MinigamesTest : public playhouse::test::PlayhouseTest {
 protected:
  explicit MinigamesTest(harness::HarnessConfig config = {});
  ~MinigamesTest() override;

  // Runs frames of 1/fps until `seconds` of game time have passed since the call.
  void advance(double seconds, int fps = 60);
  // Runs frames of 1/fps until `done` holds after a frame; returns the game
  // seconds that took, or -1 when `limit` seconds pass first.
  double secondsUntil(const std::function<bool()>& done, double limit, int fps = 60);
};

}  // namespace minigames::test
