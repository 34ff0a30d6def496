#pragma once
// A network cartoon's button in the cartoon room. The scene names only the
// cartoon's path; the address comes from the cartoon host setting. Without a
// host (the default) the button is not shown and its player gets no address,
// so the room offers what it can play and never reaches outside.
#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/video/video_player.h"

namespace daily {

class CartoonTile : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<CartoonTile>& c) {
    c.field("player", &CartoonTile::player).field("path", &CartoonTile::path);
  }

  engine::Ref<engine::VideoPlayer> player;
  std::string path;

  void awake() override;
};

}  // namespace daily
