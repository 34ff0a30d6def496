/*
 * Registers the components painting tests need and builds pictures of one colour. Each picture is
 * a texture and a sprite that shares it, both added to the assets under the same name.
 */
#include "painting_fixture.h"

#include <mutex>

#include "app/app_components.h"
#include "minigames/minigames_components.h"

namespace minigames::test {

void registerPaintingOnce() {
  static std::once_flag once;
  // The painting room's hand hints are app components.
  std::call_once(once, [] {
    registerMinigamesComponents(engine::Registry::global());
    app::registerAppComponents(engine::Registry::global());
  });
}

std::shared_ptr<engine::Sprite> addPicture(engine::Runtime& rt, const std::string& name, int width, int height,
                                           engine::Color32 color) {
  auto texture = std::make_shared<engine::Texture>(name, width, height);
  for (auto& p : texture->pixels()) p = color;
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  sprite->texture = texture;
  // The rectangle covers the whole texture, so a 4 x 4 picture makes a 4 x 4 sprite.
  sprite->rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  rt.assets().add(texture);
  rt.assets().add(sprite);
  return sprite;
}

}  // namespace minigames::test
