/*
 * Prepares a harness for the mini-game tests and builds simple assets for them. The constructor
 * registers the components once per process and resets the shared statics, and the destructor
 * resets them again, so a test neither inherits nor leaves behind a changed flag. The time helpers
 * step the harness in frames of fixed length and measure game time.
 */
#include "minigames_fixture.h"

#include <mutex>

#include "minigames/finding/car_find_game.h"
#include "minigames/finding/find_kid_drag_manager.h"
#include "minigames/finding/tag_for_return.h"
#include "minigames/minigames_components.h"
#include "minigames/vehicles/mouse_down_up.h"

namespace minigames::test {

// A new static flag in the mini-games has to be added here, or its value carries over from one
// test to the next.
void resetMinigameStatics() {
  CarFindGame::isCarfind = false;
  TagForReturn::isCarfind = false;
  FindKidDragManager::ismoving = false;
  mouseDownUp::isfor = false;
  mouseDownUp::istrans = false;
}

// Sets no texture, only a name and a size; addPicture is for tests that need pixels.
std::shared_ptr<engine::Sprite> makeSprite(engine::Runtime& rt, const std::string& name, float width, float height) {
  auto s = std::make_shared<engine::Sprite>();
  s->name = name;
  s->rect = {0, 0, width, height};
  rt.assets().add(s);
  return s;
}

std::vector<std::shared_ptr<engine::Sprite>> makeSprites(engine::Runtime& rt, const std::string& prefix, int count) {
  std::vector<std::shared_ptr<engine::Sprite>> out;
  for (int i = 0; i < count; ++i) out.push_back(makeSprite(rt, prefix + std::to_string(i)));
  return out;
}

std::shared_ptr<engine::Sprite> addPicture(engine::Runtime& rt, const std::string& name, int width, int height,
                                           engine::Color32 color) {
  auto texture = std::make_shared<engine::Texture>(name, width, height);
  for (auto& p : texture->pixels()) p = color;
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  sprite->texture = texture;
  sprite->rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  rt.assets().add(texture);
  rt.assets().add(sprite);
  return sprite;
}

std::string spriteName(const engine::SpriteDisplay& d) { return d.sprite ? d.sprite->name : ""; }
float alpha(const engine::SpriteDisplay& d) { return d.color.a; }

MinigamesTest::MinigamesTest(harness::HarnessConfig config) : PlayhouseTest(std::move(config)) {
  static std::once_flag once;
  std::call_once(once, [] { registerMinigamesComponents(engine::Registry::global()); });
  resetMinigameStatics();
}

MinigamesTest::~MinigamesTest() { resetMinigameStatics(); }

void MinigamesTest::advance(double seconds, int fps) {
  // The tiny margin keeps rounding in the summed frame times from adding one more frame at the
  // end.
  h.frameUntil(h->time().time + seconds - 1e-9, 1.f / static_cast<float>(fps));
}

double MinigamesTest::secondsUntil(const std::function<bool()>& done, double limit, int fps) {
  double begin = h->time().time;
  // Caps the frames as well as the time, so the loop ends even if game time stands still: a limit
  // of 2 seconds at 60 fps allows 121 frames.
  const int most = static_cast<int>(std::ceil(limit * fps)) + 1;
  for (int frames = 0; frames < most && h->time().time - begin < limit + 1e-9; ++frames) {
    h.frame(1.f / static_cast<float>(fps));
    // Tested only after a frame, so a condition that already holds still costs one.
    if (done()) return h->time().time - begin;
  }
  return -1;
}

}  // namespace minigames::test
