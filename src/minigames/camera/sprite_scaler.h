#pragma once
// Keeps a sprite at a size set against the UI canvas, following every change
// of the screen size in the frame it happens. A frame whose divisors are 0
// (a minimised window, a sprite with no size) leaves the scale as it was.
#include "engine/ui/canvas.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/render/sprite_display.h"

namespace minigames {

class SpriteScaler : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<SpriteScaler>& c) {
    c.field("matchCanvas", &SpriteScaler::matchCanvas).field("pixelHeightOnCanvas", &SpriteScaler::pixelHeightOnCanvas);
  }

  // The canvas whose reference resolution and match weight set the size.
  engine::Ref<engine::Canvas> matchCanvas;
  float pixelHeightOnCanvas = 90;

  void start() override;
  void update() override;

 private:
  engine::Ref<engine::SpriteDisplay> _sprite;
};

}  // namespace minigames
