#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/render/graphics.h"
#include "engine/render/particle_effect.h"
#include "engine/core/runtime.h"
#include "engine/render/shader.h"
#include "engine/core/small_sort.h"
#include "engine/render/sprite_display.h"
#include "sdl/drawing.h"
#include "sdl/painter.h"

namespace sdl {

namespace {

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

Uv spriteUv(const engine::Sprite& s, bool flipX, bool flipY) {
  const float w = static_cast<float>(s.texture->width()), h = static_cast<float>(s.texture->height());
  Uv uv{s.rect.x / w, s.rect.y / h, (s.rect.x + s.rect.width) / w, (s.rect.y + s.rect.height) / h};
  if (flipX) std::swap(uv.u0, uv.u1);
  if (flipY) std::swap(uv.v0, uv.v1);
  return uv;
}

// The form a drawable of shader `drawnWith` takes in this view: its own
// colour without a replacement, the counterpart's tint with one, nothing
// when the replacement has no counterpart.
std::optional<engine::Color> formOf(const CameraView& view, const engine::Shader& drawnWith, engine::Color own) {
  if (!view.replacement) return own;
  const engine::ShaderForm* form = view.replacement->counterpart(drawnWith.tag(view.tag));
  if (!form) return std::nullopt;
  return own * form->color;
}

void drawSprite(Painter& painter, const engine::Camera& camera, const CameraView& view, engine::SpriteDisplay& sd,
                engine::Color color) {
  const engine::Transform& t = sd.transform();
  Corners c = cornersOf(sd.localRect());
  for (auto& p : c) p = view.place(camera.worldToScreen(t.transformPoint({p.x, p.y, 0})));
  painter.quad(c, painter.texture(sd.sprite->texture), spriteUv(*sd.sprite, sd.flipX, sd.flipY), color);
}

void drawParticles(Painter& painter, const engine::Camera& camera, const CameraView& view,
                   const engine::ParticleEffect& fx) {
  const engine::Rect r = camera.pixelRect();
  const float pixelsPerUnit = r.height / (2.f * camera.orthographicSize) * view.scaleY();
  for (const engine::Particle& p : fx.particles())
    if (auto colour = formOf(view, engine::Shader::defaultParticles(), p.color))
      painter.dot(view.place(camera.worldToScreen(p.position)), std::max(2.f, p.size * pixelsPerUnit), *colour);
}

bool underCanvas(const engine::SceneObject& o) { return o.getComponentInParent<engine::Canvas>() != nullptr; }

struct Shown {
  engine::SpriteDisplay* sd;
  engine::Color color;
  float z;  // world depth, worked out once for the sort
};

}  // namespace

engine::Vec2 CameraView::place(engine::Vec2 screen) const {
  if (from.width <= 0 || from.height <= 0) return screen;
  return {to.x + (screen.x - from.x) * to.width / from.width, to.y + (screen.y - from.y) * to.height / from.height};
}

float CameraView::scaleY() const { return from.height > 0 ? to.height / from.height : 1.f; }

void drawCameraView(Painter& painter, engine::Runtime& runtime, engine::Camera& camera, const CameraView& view) {
  const engine::Rect worldView = camera.worldViewRect();
  // Kept from one view to the next so a steady frame draws without
  // allocating; filled afresh each time (a view never draws another inside).
  static thread_local std::vector<Shown> shown;
  shown.clear();
  runtime.forEachComponent<engine::SpriteDisplay>([&](engine::SpriteDisplay& sd) {
    if (sd.isActiveAndEnabled() && sd.sprite && sd.sprite->texture && camera.draws(sd.object().layer()) &&
        overlaps(sd.worldBounds(), worldView))
      if (auto colour = formOf(view, sd.drawnWith(), sd.color)) shown.push_back({&sd, *colour, sd.transform().position().z});
  });
  // Farther objects (larger z, the camera looks along +z) first within one sorting order.
  engine::stableSortSmall(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
    return std::tuple(a.sd->sortingOrder, -a.z) < std::tuple(b.sd->sortingOrder, -b.z);
  });
  for (const Shown& s : shown) drawSprite(painter, camera, view, *s.sd, s.color);

  // Effects under a canvas are drawn by the UI pass, in its space.
  runtime.forEachComponent<engine::ParticleEffect>([&](engine::ParticleEffect& fx) {
    if (fx.object().activeInHierarchy() && camera.draws(fx.object().layer()) && !underCanvas(fx.object()))
      drawParticles(painter, camera, view, fx);
  });
}

void drawWorld(Painter& painter, engine::Runtime& runtime) {
  bool anyCamera = false;
  runtime.forEachComponent<engine::Camera>([&](engine::Camera& c) { return anyCamera = c.isActiveAndEnabled(); });
  if (!anyCamera) {
    painter.rect({0, 0, static_cast<float>(painter.width()), static_cast<float>(painter.height())}, {0, 0, 0, 1});
    return;
  }
  runtime.graphics().renderCameras();
}

}  // namespace sdl
