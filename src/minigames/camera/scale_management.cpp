/*
 * Sizes the sprite to an orthographic view, which is twice orthographicSize high and as wide as
 * the screen's aspect ratio makes it.
 */
#include "minigames/camera/scale_management.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_display.h"

namespace minigames {

void ScaleManagement::awake() {
  engine::Camera* camera = runtime().mainCamera();
  auto* display = getComponent<engine::SpriteDisplay>();
  if (!camera || !display || !display->sprite) return;
  float s = camera->orthographicSize;
  float Ws = static_cast<float>(runtime().screenWidth());
  float Hs = static_cast<float>(runtime().screenHeight());
  engine::Vec2 b = display->sprite->worldSize();
  if (Hs == 0 || b.x == 0 || b.y == 0) return;
  // With s = 5, a 1920 x 1080 screen and a sprite 10 units square, x is 10 / 1080 * 1920 / 10 =
  // 1.78 and y is 1.
  engine::Vec3 scale{2 * s / Hs * Ws / b.x, 2 * s / b.y, 1};
  if (!std::isfinite(scale.x) || !std::isfinite(scale.y)) return;
  transform().setLocalScale(scale);
  engine::Vec3 p = transform().localPosition();
  transform().setLocalPosition({p.x + 0.3f, p.y, p.z});
}

}  // namespace minigames
