/*
 * Computes a sprite's rectangle in local and world space, with the pivot at the local origin.
 */
#include "engine/render/sprite_display.h"

#include "engine/core/bounds.h"

namespace engine {

Rect SpriteDisplay::localRect() const {
  if (!sprite) return {};
  Vec2 size = sprite->worldSize();
  // With pivot 0.25 and width 4 the sprite spans -1 to 3; flipped, -3 to 1.
  float px = flipX ? 1 - sprite->pivot.x : sprite->pivot.x;
  float py = flipY ? 1 - sprite->pivot.y : sprite->pivot.y;
  return {-px * size.x, -py * size.y, size.x, size.y};
}

Rect SpriteDisplay::worldBounds() const {
  if (!sprite) {
    Vec3 p = transform().position();
    return {p.x, p.y, 0, 0};
  }
  return worldBoundsOf(transform(), localRect());
}

}  // namespace engine
