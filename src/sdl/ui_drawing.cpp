#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mesh_graphic.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/runtime.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/core/small_sort.h"
#include "engine/ui/text.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/ui_direction.h"
#include "screens/colour_patterns.h"
#include "sdl/drawing.h"
#include "sdl/painter.h"

namespace sdl {

namespace {

constexpr engine::Color kFill{1.f, 0.79f, 0.23f, 1};     // warm yellow
constexpr engine::Color kHandle{1, 1, 1, 1};
constexpr engine::Color kHandleRim{0.17f, 0.18f, 0.26f, 1};  // ink

// A rectangle in an element's local units (pivot at the origin) on the screen:
// under a root canvas, world units are screen pixels.
Corners onScreen(const engine::Transform& t, engine::Rect local) {
  Corners c = cornersOf(local);
  for (auto& p : c) p = t.transformPoint({p.x, p.y, 0}).xy();
  return c;
}

// The part [from, to] (0..1) of `r` along direction d.
engine::Rect along(engine::UiDirection d, engine::Rect r, float from, float to) {
  if (engine::isReversed(d)) std::tie(from, to) = std::pair(1 - to, 1 - from);
  if (engine::isVertical(d)) return {r.x, r.y + r.height * from, r.width, r.height * (to - from)};
  return {r.x + r.width * from, r.y, r.width * (to - from), r.height};
}

engine::Rect inset(engine::Rect r, float dx, float dy) {
  return {r.x + dx, r.y + dy, std::max(0.f, r.width - 2 * dx), std::max(0.f, r.height - 2 * dy)};
}

void drawImage(Painter& painter, engine::Image& img, bool colourHelp) {
  engine::Rect r = img.drawnRect();
  SDL_Texture* tex = nullptr;
  Uv uv;
  if (img.sprite && img.sprite->texture) {
    tex = painter.texture(img.sprite->texture);
    const engine::Sprite& s = *img.sprite;
    const float w = static_cast<float>(s.texture->width()), h = static_cast<float>(s.texture->height());
    uv = {s.rect.x / w, s.rect.y / h, (s.rect.x + s.rect.width * img.clampedFill()) / w, (s.rect.y + s.rect.height) / h};
  }
  const Corners corners = onScreen(img.transform(), r);
  painter.quad(corners, tex, uv, img.drawColor());
  if (!colourHelp) return;
  if (const auto family = screens::colourShownBy(img)) screens::drawColourBadge(painter, *family, corners, img.drawColor().a);
}

void drawRawImage(Painter& painter, engine::RawImage& raw) {
  engine::Rect r = raw.rectTransform()->rect();
  painter.quad(onScreen(raw.transform(), r), painter.texture(raw.texture), {}, raw.drawColor());
}

void drawText(Painter& painter, engine::Text& text) {
  const engine::Rect r = text.rectTransform()->rect();
  const engine::Transform& t = text.transform();
  const engine::Color colour = text.drawColor();
  if (text.text.empty() || text.fontSize <= 0 || colour.a <= 0) return;
  // Captured by reference: small enough for std::function to keep without the heap.
  TextPlacement place{[&t, &r](engine::Vec2 p) { return t.transformPoint({r.x + p.x, r.y + p.y, 0}).xy(); },
                      std::fabs(t.lossyScale().y)};
  painter.text(painter.textDrawer().laidOut(text, {r.width, r.height}), static_cast<float>(text.fontSize),
               {r.width, r.height}, text.alignment, place, colour);
}

void drawSliderParts(Painter& painter, const engine::Slider& s, const engine::Transform& t, engine::Rect r,
                     float alpha) {
  const bool vertical = engine::isVertical(s.direction);
  const float thickness = vertical ? r.width : r.height;
  const float v = std::clamp(s.normalizedValue(), 0.f, 1.f);
  engine::Rect track = vertical ? inset(r, thickness * 0.2f, 0) : inset(r, 0, thickness * 0.2f);
  engine::Color fill = kFill;
  fill.a *= alpha;
  if (v > 0) painter.quad(onScreen(t, along(s.direction, track, 0, v)), nullptr, {}, fill);
  engine::Rect at = along(s.direction, r, v, v);
  engine::Vec2 centre = t.transformPoint({at.x + at.width / 2, at.y + at.height / 2, 0}).xy();
  const float d = thickness * 1.25f * std::fabs(t.lossyScale().y);
  painter.dot(centre, d, {kHandleRim.r, kHandleRim.g, kHandleRim.b, alpha});
  painter.dot(centre, d * 0.8f, {kHandle.r, kHandle.g, kHandle.b, alpha});
}

void drawScrollbarHandle(Painter& painter, const engine::Scrollbar& bar, const engine::Transform& t, engine::Rect r,
                         float alpha) {
  const float size = std::max(bar.size(), 0.05f);
  const float from = bar.value() * (1 - size);
  const bool vertical = engine::isVertical(bar.direction);
  engine::Rect track = vertical ? inset(r, r.width * 0.15f, 2) : inset(r, 2, r.height * 0.15f);
  painter.quad(onScreen(t, along(bar.direction, track, from, from + size)), nullptr, {},
               {kHandle.r, kHandle.g, kHandle.b, 0.9f * alpha});
}

// The graphic's own triangles, in its local units; vertex colours carry the
// graphic's colour, a controlling button's tint is laid over them here.
void drawMesh(Painter& painter, engine::MeshGraphic& g) {
  const engine::UiMesh& mesh = g.mesh();
  g.takeMaterialDirty();
  const engine::Transform& t = g.transform();
  // Kept from one mesh to the next, so a steady frame draws without allocating.
  static thread_local std::vector<engine::Vec2> positions, uvs;
  static thread_local std::vector<engine::Color32> colours;
  positions.clear();
  colours.clear();
  uvs.clear();
  const engine::Color32 tint = engine::toColor32(g.tint);
  auto mul = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); };
  for (const engine::UiVertex& v : mesh.vertices) {
    positions.push_back(t.transformPoint(v.position).xy());
    colours.push_back({mul(v.color.r, tint.r), mul(v.color.g, tint.g), mul(v.color.b, tint.b), mul(v.color.a, tint.a)});
    uvs.push_back(v.uv0);
  }
  painter.geometry(positions, colours, uvs, mesh.indices, painter.texture(g.mainTexture()));
}

void drawControls(Painter& painter, engine::Graphic& g) {
  engine::SceneObject& o = g.object();
  engine::RectTransform* rt = g.rectTransform();
  const float alpha = g.drawColor().a;
  if (auto* s = o.getComponent<engine::Slider>(); s && s->isActiveAndEnabled())
    drawSliderParts(painter, *s, o.transform(), rt->rect(), alpha);
  if (auto* b = o.getComponent<engine::Scrollbar>(); b && b->isActiveAndEnabled())
    drawScrollbarHandle(painter, *b, o.transform(), rt->rect(), alpha);
}

void drawGraphic(Painter& painter, engine::Graphic& g, bool colourHelp, bool texts) {
  if (auto* text = engine::componentCast<engine::Text>(&g)) {
    if (texts) drawText(painter, *text);
  } else if (auto* img = engine::componentCast<engine::Image>(&g))
    drawImage(painter, *img, colourHelp);
  else if (auto* raw = engine::componentCast<engine::RawImage>(&g))
    drawRawImage(painter, *raw);
  else if (auto* mesh = engine::componentCast<engine::MeshGraphic>(&g))
    drawMesh(painter, *mesh);
  // The moving parts sit over the control's own picture, under its children.
  if (&g == g.object().getComponent<engine::Graphic>()) drawControls(painter, g);
}

// Particles under a canvas live in its world space, which is screen pixels;
// their sizes are in canvas units.
void drawUiParticles(Painter& painter, const engine::ParticleEffect& fx, float canvasScale) {
  for (const engine::Particle& p : fx.particles())
    painter.dot(p.position.xy(), std::max(2.f, p.size * canvasScale), p.color);
}

struct UiEffect {
  std::size_t place;
  const engine::ParticleEffect* fx;
  float scale;
};

// What drawUi collects, kept from one frame to the next so a steady frame
// draws without allocating; all of it is collected again on every call.
struct UiScratch {
  engine::UiDrawList list;
  std::vector<UiEffect> effects;
};

// The effects with particles under an active root canvas, by their object's
// place in the UI order (list.objects).
void collectUiEffects(const engine::Runtime& runtime, const engine::UiDrawList& list, std::vector<UiEffect>& out) {
  out.clear();
  runtime.forEachComponent<engine::ParticleEffect>([&](engine::ParticleEffect& fx) {
    if (fx.particles().empty()) return;
    auto at = std::find(list.objects.begin(), list.objects.end(), &fx.object());
    if (at == list.objects.end()) return;
    engine::Canvas* root = nullptr;
    for (engine::SceneObject* o = &fx.object(); o; o = o->parentObject())
      if (auto* c = o->getComponent<engine::Canvas>()) root = c;
    out.push_back({static_cast<std::size_t>(at - list.objects.begin()), &fx, root ? root->scaleFactor() : 1.f});
  });
  engine::stableSortSmall(out.begin(), out.end(), [](const UiEffect& a, const UiEffect& b) { return a.place < b.place; });
}

}  // namespace

void drawUi(Painter& painter, engine::Runtime& runtime, bool colourHelp, bool texts) {
  static thread_local UiScratch scratch;
  engine::collectUiDrawList(runtime, scratch.list);
  collectUiEffects(runtime, scratch.list, scratch.effects);
  const std::vector<UiEffect>& effects = scratch.effects;
  std::size_t nextEffect = 0;
  // An effect draws after its object's graphics and before the next object's.
  auto effectsBefore = [&](std::size_t place) {
    painter.clip(std::nullopt);
    for (; nextEffect < effects.size() && effects[nextEffect].place < place; ++nextEffect)
      runtime.guard("draw ui", [&] { drawUiParticles(painter, *effects[nextEffect].fx, effects[nextEffect].scale); });
  };
  const engine::UiDrawList& list = scratch.list;
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const engine::UiDrawItem& item = list.items[i];
    effectsBefore(list.objectOf[i]);
    painter.clip(item.clip);
    runtime.guard("draw ui", [&] { drawGraphic(painter, *item.graphic, colourHelp, texts); });
  }
  effectsBefore(std::numeric_limits<std::size_t>::max());
  painter.clip(std::nullopt);
}

}  // namespace sdl
