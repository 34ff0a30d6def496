/*
 * Draws the scene behind the UI, one camera after another in the order the runtime gives. For each
 * camera it runs the pre-render callbacks, sets the clip and background, and then draws the
 * visible sprites, sorted, followed by the particle effects. Particles therefore lie over all
 * sprites of the same camera, whatever their sorting order.
 */
#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/bounds.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/particle_effect.h"
#include "engine/runtime.h"
#include "engine/sprite_display.h"
#include "shell/drawing.h"
#include "shell/painter.h"

namespace shell {

namespace {

// Touching edges count as overlapping, so a sprite with zero-size bounds inside the view is kept.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

Uv spriteUv(const engine::Sprite& s, bool flipX, bool flipY) {
  const float w = static_cast<float>(s.texture->width()), h = static_cast<float>(s.texture->height());
  Uv uv{s.rect.x / w, s.rect.y / h, (s.rect.x + s.rect.width) / w, (s.rect.y + s.rect.height) / h};
  // A flip swaps texture edges and leaves the corners alone, so the sprite stays where it is.
  if (flipX) std::swap(uv.u0, uv.u1);
  if (flipY) std::swap(uv.v0, uv.v1);
  return uv;
}

void drawSprite(Painter& painter, const engine::Camera& camera, engine::SpriteDisplay& sd) {
  const engine::Transform& t = sd.transform();
  engine::Rect local = sd.localRect();
  Corners c = cornersOf(local);
  for (auto& p : c) p = camera.worldToScreen(t.transformPoint({p.x, p.y, 0}));
  painter.quad(c, painter.texture(sd.sprite->texture), spriteUv(*sd.sprite, sd.flipX, sd.flipY), sd.color);
}

void drawParticles(Painter& painter, const engine::Camera& camera, const engine::ParticleEffect& fx) {
  // orthographicSize is half the view's height in world units: 720 pixels at size 5 give 72 pixels
  // per unit. A particle of size 0.01 would be 0.72 pixels wide and is raised to 2.
  const float pixelsPerUnit = camera.pixelRect().height / (2.f * camera.orthographicSize);
  for (const engine::Particle& p : fx.particles())
    painter.dot(camera.worldToScreen(p.position), std::max(2.f, p.size * pixelsPerUnit), p.color);
}

bool underCanvas(const engine::SceneObject& o) { return o.getComponentInParent<engine::Canvas>() != nullptr; }

void clearCamera(Painter& painter, const engine::Camera& camera) {
  engine::Color bg = camera.backgroundColor;
  // The background is made opaque so that nothing drawn earlier shows through it.
  bg.a = 1;
  painter.rect(camera.pixelRect(), bg);
}

void drawCamera(Painter& painter, engine::Runtime& runtime, engine::Camera& camera, bool first) {
  // Runs before the view is read below, so a callback can still move or resize the camera for this
  // frame.
  for (auto& c : camera.object().components())
    if (c->alive() && c->isActiveAndEnabled()) runtime.guard("on pre render", [&] { c->onPreRender(); });

  engine::Rect view = camera.pixelRect();
  // Half a pixel of slack keeps rounding from turning a full-screen view into a partial one.
  bool partial = view.x > 0.5f || view.y > 0.5f || view.width < static_cast<float>(painter.width()) - 0.5f ||
                 view.height < static_cast<float>(painter.height()) - 0.5f;
  painter.clip(partial ? std::optional(view) : std::nullopt);
  // A later full-screen camera is not cleared, so it draws over the earlier ones; a partial view
  // clears just its own rectangle.
  if (first || partial) clearCamera(painter, camera);

  const engine::Rect worldView = camera.worldViewRect();
  std::vector<engine::SpriteDisplay*> shown;
  for (engine::SpriteDisplay* sd : runtime.findComponents<engine::SpriteDisplay>())
    if (sd->isActiveAndEnabled() && sd->sprite && sd->sprite->texture && camera.draws(sd->object().layer()) &&
        overlaps(sd->worldBounds(), worldView))
      shown.push_back(sd);
  // Farther objects (larger z, the camera looks along +z) first within one sorting order.
  std::stable_sort(shown.begin(), shown.end(), [](engine::SpriteDisplay* a, engine::SpriteDisplay* b) {
    // Negating z puts the farther sprite first: z 5 and z 2 become -5 and -2.
    return std::tuple(a->sortingOrder, -a->transform().position().z) <
           std::tuple(b->sortingOrder, -b->transform().position().z);
  });
  for (engine::SpriteDisplay* sd : shown) drawSprite(painter, camera, *sd);

  // Effects under a canvas are drawn by the UI pass, in its space.
  for (engine::ParticleEffect* fx : runtime.findComponents<engine::ParticleEffect>())
    if (fx->object().activeInHierarchy() && camera.draws(fx->object().layer()) && !underCanvas(fx->object()))
      drawParticles(painter, camera, *fx);
  painter.clip(std::nullopt);
}

}  // namespace

void drawWorld(Painter& painter, engine::Runtime& runtime) {
  auto cameras = engine::Camera::inDrawOrder(runtime);
  // Without a camera nothing else would cover the previous frame, so the whole screen is painted
  // black.
  if (cameras.empty()) {
    painter.rect({0, 0, static_cast<float>(painter.width()), static_cast<float>(painter.height())}, {0, 0, 0, 1});
    return;
  }
  bool first = true;
  for (engine::Camera* cam : cameras) {
    drawCamera(painter, runtime, *cam, first);
    first = false;
  }
}

}  // namespace shell
