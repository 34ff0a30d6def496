/*
 * Derives the shown text, its links and its layout from the `text` field on each call, with
 * nothing cached. linkAt() takes a screen point back through world and local space to a glyph,
 * then to the link around it.
 */
#include "engine/ui/text.h"

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RichText Text::parsed() const { return richText ? parseRichText(text) : RichText{text, {}}; }

std::string Text::plainText() const { return parsed().plain; }

std::vector<TextLink> Text::links() const { return parsed().links; }

TextLayout Text::layout() const {
  auto* rt = rectTransform();
  Vec2 size = rt ? rt->size() : Vec2{};
  // linkAt() must lay out with these same arguments, or taps would miss the drawn glyphs.
  return layoutText(plainText(), static_cast<float>(fontSize), size, alignment);
}

std::optional<std::string> Text::linkAt(Vec2 screen, const Camera* camera) const {
  auto* rt = rectTransform();
  if (!rt) return std::nullopt;
  RichText rich = parsed();
  if (rich.links.empty()) return std::nullopt;
  Rect r = rt->rect();
  Vec3 world{screen.x, screen.y, transform().position().z};
  if (camera) {
    Vec3 w = camera->screenToWorld(screen);
    world = {w.x, w.y, world.z};
  }
  Vec3 local = transform().inverseTransformPoint(world);
  auto glyph = layoutText(rich.plain, static_cast<float>(fontSize), rt->size(), alignment)
                   .glyphAt({local.x - r.x, local.y - r.y});
  if (!glyph) return std::nullopt;
  for (const TextLink& link : rich.links)
    if (*glyph >= link.begin && *glyph < link.end) return link.id;
  return std::nullopt;
}

}  // namespace engine
