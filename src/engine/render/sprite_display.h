#pragma once
// A sprite drawn in the world at its object's transform, tinted by `color`
// (alpha included). Displays with a higher sorting order draw on top.
#include <memory>

#include "engine/storage/assets.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/render/shader.h"

namespace engine {

class SpriteDisplay : public Component {
 public:
  static void reflect(ClassBuilder<SpriteDisplay>& c) {
    c.field("sprite", &SpriteDisplay::sprite)
        .field("color", &SpriteDisplay::color)
        .field("sortingOrder", &SpriteDisplay::sortingOrder)
        .field("flipX", &SpriteDisplay::flipX)
        .field("flipY", &SpriteDisplay::flipY)
        .field("shader", &SpriteDisplay::shader);
  }

  std::shared_ptr<Sprite> sprite;
  Color color;
  int sortingOrder = 0;
  // Mirror the picture about the sprite's pivot.
  bool flipX = false;
  bool flipY = false;
  // What replacement drawing matches (its "RenderType" tag); none: the default sprite shader.
  std::shared_ptr<Shader> shader;
  const Shader& drawnWith() const { return shader ? *shader : Shader::defaultSprite(); }

  // The sprite's rectangle in the object's local units (pivot at the origin,
  // flips applied); empty without a sprite.
  Rect localRect() const;
  // Axis-aligned world bounds (scale and rotation of the transform included);
  // a zero-size rectangle at the object's position without a sprite.
  Rect worldBounds() const;
};

}  // namespace engine
