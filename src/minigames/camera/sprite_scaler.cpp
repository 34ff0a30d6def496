/*
 * Recomputes one uniform scale every frame from the canvas settings, the screen size and the
 * camera's view.
 */
#include "minigames/camera/sprite_scaler.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/core/runtime.h"

namespace minigames {

void SpriteScaler::start() { _sprite = getComponent<engine::SpriteDisplay>(); }

void SpriteScaler::update() {
  engine::Canvas* canvas = matchCanvas.tryGet();
  engine::Camera* camera = runtime().mainCamera();
  engine::SpriteDisplay* display = _sprite.tryGet();
  if (!canvas || !camera || !display || !display->sprite) return;
  engine::Vec2 reference = canvas->referenceResolution;
  const engine::Sprite& sprite = *display->sprite;
  if (reference.x == 0 || reference.y == 0 || camera->pixelHeight() == 0 || sprite.pixelsPerUnit == 0) return;
  float byWidth = static_cast<float>(runtime().screenWidth()) / reference.x;
  float byHeight = static_cast<float>(runtime().screenHeight()) / reference.y;
  // The match weight blends the two ratios linearly: ratios 2 and 1 at weight 0.5 give 1.5.
  float f = byWidth + (byHeight - byWidth) * canvas->matchWidthOrHeight;
  // Canvas pixels become world units here: with f = 1, 90 pixels of a 900 pixel view at
  // orthographicSize 5 make H = 1.
  float H = f * pixelHeightOnCanvas / static_cast<float>(camera->pixelHeight()) * 2 * camera->orthographicSize;
  float h = sprite.rect.height / sprite.pixelsPerUnit;
  if (H == 0 || h == 0) return;
  float s = h / H;
  if (!std::isfinite(s)) return;
  transform().setLocalScale({s, s, s});
}

}  // namespace minigames
