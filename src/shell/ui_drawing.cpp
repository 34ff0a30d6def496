/*
 * Draws the canvas layer of a frame: images, texts, slider and scrollbar parts, and the particle
 * effects that sit between them. Each active object under a root canvas first gets a place number
 * in drawing order. The list of graphics and the list of effects, sorted by place, are then merged
 * in one pass. Element rectangles are in local units and go through the object's transform to
 * reach screen pixels.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/particle_effect.h"
#include "engine/raw_image.h"
#include "engine/rect_transform.h"
#include "engine/runtime.h"
#include "engine/scrollbar.h"
#include "engine/slider.h"
#include "engine/text.h"
#include "engine/ui_draw_list.h"
#include "engine/ui_direction.h"
#include "shell/colour_patterns.h"
#include "shell/drawing.h"
#include "shell/painter.h"

namespace shell {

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
  // A reversed direction mirrors the range: 0 to 0.3 becomes 0.7 to 1, so on a rectangle 100 wide
  // the part starts at 70 and is 30 wide.
  if (engine::isReversed(d)) std::tie(from, to) = std::pair(1 - to, 1 - from);
  if (engine::isVertical(d)) return {r.x, r.y + r.height * from, r.width, r.height * (to - from)};
  return {r.x + r.width * from, r.y, r.width * (to - from), r.height};
}

// Sizes stop at zero, so a rectangle thinner than both margins becomes empty instead of getting a
// negative size.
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
    // The right edge follows the fill, which crops the picture instead of squeezing it. A 64 pixel
    // wide sprite at x 0 of a 128 pixel texture, half filled, ends at u = 0.25 instead of 0.5.
    uv = {s.rect.x / w, s.rect.y / h, (s.rect.x + s.rect.width * img.clampedFill()) / w, (s.rect.y + s.rect.height) / h};
  }
  const Corners corners = onScreen(img.transform(), r);
  painter.quad(corners, tex, uv, img.drawColor());
  if (!colourHelp) return;
  // The badge takes the image's alpha, so it fades together with the picture.
  if (const auto family = colourShownBy(img)) drawColourBadge(painter, *family, corners, img.drawColor().a);
}

void drawRawImage(Painter& painter, engine::RawImage& raw) {
  engine::Rect r = raw.rectTransform()->rect();
  painter.quad(onScreen(raw.transform(), r), painter.texture(raw.texture), {}, raw.drawColor());
}

void drawText(Painter& painter, engine::Text& text) {
  engine::Rect r = text.rectTransform()->rect();
  const engine::Transform& t = text.transform();
  // Text positions count from the rectangle's corner and the transform expects them from the
  // pivot, so r.x and r.y are added first. The scale is made positive so that a mirrored element
  // does not get a negative text size.
  TextPlacement place{[&t, r](engine::Vec2 p) { return t.transformPoint({r.x + p.x, r.y + p.y, 0}).xy(); },
                      std::fabs(t.lossyScale().y)};
  painter.text(text.plainText(), static_cast<float>(text.fontSize), {r.width, r.height}, text.alignment,
               text.links(), place, text.drawColor());
}

void drawSliderParts(Painter& painter, const engine::Slider& s, const engine::Transform& t, engine::Rect r,
                     float alpha) {
  const bool vertical = engine::isVertical(s.direction);
  const float thickness = vertical ? r.width : r.height;
  const float v = std::clamp(s.normalizedValue(), 0.f, 1.f);
  // The margin is taken across the bar, not along it: a slider 20 thick gets a fill band 12 thick
  // that still reaches both ends.
  engine::Rect track = vertical ? inset(r, thickness * 0.2f, 0) : inset(r, 0, thickness * 0.2f);
  engine::Color fill = kFill;
  fill.a *= alpha;
  if (v > 0) painter.quad(onScreen(t, along(s.direction, track, 0, v)), nullptr, {}, fill);
  // An empty slice at `v` is a line across the bar, and its middle is the handle's centre in all
  // directions.
  engine::Rect at = along(s.direction, r, v, v);
  engine::Vec2 centre = t.transformPoint({at.x + at.width / 2, at.y + at.height / 2, 0}).xy();
  // The dot is sized in screen pixels, so the scale is applied by hand. At scale 1, a thickness of
  // 20 gives a rim 25 across with a 20 wide handle inside it.
  const float d = thickness * 1.25f * std::fabs(t.lossyScale().y);
  painter.dot(centre, d, {kHandleRim.r, kHandleRim.g, kHandleRim.b, alpha});
  painter.dot(centre, d * 0.8f, {kHandle.r, kHandle.g, kHandle.b, alpha});
}

void drawScrollbarHandle(Painter& painter, const engine::Scrollbar& bar, const engine::Transform& t, engine::Rect r,
                         float alpha) {
  // A very long list would shrink the handle to almost nothing; it keeps at least a twentieth of
  // the track.
  const float size = std::max(bar.size(), 0.05f);
  // The handle travels over the part of the track it does not cover. With size 0.2, value 0.5
  // spans 0.4 to 0.6 and value 1 spans 0.8 to 1, so it ends flush with the track.
  const float from = bar.value() * (1 - size);
  const bool vertical = engine::isVertical(bar.direction);
  engine::Rect track = vertical ? inset(r, r.width * 0.15f, 2) : inset(r, 2, r.height * 0.15f);
  painter.quad(onScreen(t, along(bar.direction, track, from, from + size)), nullptr, {},
               {kHandle.r, kHandle.g, kHandle.b, 0.9f * alpha});
}

void drawControls(Painter& painter, engine::Graphic& g) {
  engine::SceneObject& o = g.object();
  engine::RectTransform* rt = g.rectTransform();
  // The graphic's alpha is passed on, so the moving parts fade with the control.
  const float alpha = g.drawColor().a;
  if (auto* s = o.getComponent<engine::Slider>(); s && s->isActiveAndEnabled())
    drawSliderParts(painter, *s, o.transform(), rt->rect(), alpha);
  if (auto* b = o.getComponent<engine::Scrollbar>(); b && b->isActiveAndEnabled())
    drawScrollbarHandle(painter, *b, o.transform(), rt->rect(), alpha);
}

// An object can carry several graphics. The last test lets just the one that getComponent returns
// draw the slider or scrollbar parts, so they are not painted twice.
void drawGraphic(Painter& painter, engine::Graphic& g, bool colourHelp) {
  if (auto* text = dynamic_cast<engine::Text*>(&g))
    drawText(painter, *text);
  else if (auto* img = dynamic_cast<engine::Image*>(&g))
    drawImage(painter, *img, colourHelp);
  else if (auto* raw = dynamic_cast<engine::RawImage*>(&g))
    drawRawImage(painter, *raw);
  // The moving parts sit over the control's own picture, under its children.
  if (&g == g.object().getComponent<engine::Graphic>()) drawControls(painter, g);
}

// Particles under a canvas live in its world space, which is screen pixels;
// their sizes are in canvas units.
void drawUiParticles(Painter& painter, const engine::ParticleEffect& fx, float canvasScale) {
  for (const engine::Particle& p : fx.particles())
    painter.dot(p.position.xy(), std::max(2.f, p.size * canvasScale), p.color);
}

// Every active object under the root canvases in the order the UI draws
// them (ui_draw_list.h): roots by sorting order, then depth first.
std::map<const engine::SceneObject*, std::size_t> uiOrder(const engine::Runtime& runtime) {
  std::vector<engine::Canvas*> roots;
  for (engine::Canvas* c : runtime.findComponents<engine::Canvas>())
    if (c->isActiveAndEnabled() && c->isRoot()) roots.push_back(c);
  // Stable, so canvases with equal sorting orders keep the order in which the runtime lists them.
  std::stable_sort(roots.begin(), roots.end(),
                   [](engine::Canvas* a, engine::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::map<const engine::SceneObject*, std::size_t> order;
  std::vector<const engine::SceneObject*> stack;
  // The stack hands out its last entry first, so roots, and children below, are pushed in reverse
  // to come out in their own order.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(&(*it)->object());
  while (!stack.empty()) {
    const engine::SceneObject* o = stack.back();
    stack.pop_back();
    // Skipping an inactive object also skips everything below it, because its children are never
    // pushed. An object met a second time keeps its first place.
    if (!o->activeInHierarchy() || order.count(o)) continue;
    order.emplace(o, order.size());
    auto children = o->children();
    for (auto c = children.rbegin(); c != children.rend(); ++c) stack.push_back(*c);
  }
  return order;
}

// Holds a plain pointer into the scene, so it is valid just for the drawing pass that built it.
struct UiEffect {
  std::size_t place;
  const engine::ParticleEffect* fx;
  float scale;
};

std::vector<UiEffect> uiEffects(const engine::Runtime& runtime, const std::map<const engine::SceneObject*, std::size_t>& order) {
  std::vector<UiEffect> out;
  for (engine::ParticleEffect* fx : runtime.findComponents<engine::ParticleEffect>()) {
    auto it = order.find(&fx->object());
    // No place means the object is not active under an active root canvas, so this pass leaves the
    // effect out.
    if (it == order.end() || fx->particles().empty()) continue;
    engine::Canvas* root = nullptr;
    // The walk goes on to the top without stopping at the first canvas, so the outermost one
    // supplies the scale.
    for (engine::SceneObject* o = &fx->object(); o; o = o->parentObject())
      if (auto* c = o->getComponent<engine::Canvas>()) root = c;
    out.push_back({it->second, fx, root ? root->scaleFactor() : 1.f});
  }
  // drawUi moves through this list with a single forward index, which needs ascending places.
  std::stable_sort(out.begin(), out.end(), [](const UiEffect& a, const UiEffect& b) { return a.place < b.place; });
  return out;
}

}  // namespace

void drawUi(Painter& painter, engine::Runtime& runtime, bool colourHelp) {
  const auto order = uiOrder(runtime);
  const std::vector<UiEffect> effects = uiEffects(runtime, order);
  std::size_t nextEffect = 0;
  // An effect draws after its object's graphics and before the next object's.
  auto effectsBefore = [&](std::size_t place) {
    // Lifts the clip left by the previous graphic, which would otherwise cut the particles; the
    // loop sets the next graphic's clip afterwards.
    painter.clip(std::nullopt);
    // The comparison is strict: an effect at place 3 waits for a graphic at place 4 or later, so
    // it comes after all graphics of its own object.
    for (; nextEffect < effects.size() && effects[nextEffect].place < place; ++nextEffect)
      runtime.guard("draw ui", [&] { drawUiParticles(painter, *effects[nextEffect].fx, effects[nextEffect].scale); });
  };
  for (const engine::UiDrawItem& item : engine::collectUiDrawList(runtime)) {
    auto it = order.find(&item.graphic->object());
    if (it != order.end()) effectsBefore(it->second);
    painter.clip(item.clip);
    runtime.guard("draw ui", [&] { drawGraphic(painter, *item.graphic, colourHelp); });
  }
  // Draws the effects that no later graphic has triggered, including all of them when the list of
  // graphics is empty.
  effectsBefore(std::numeric_limits<std::size_t>::max());
  painter.clip(std::nullopt);
}

}  // namespace shell
