/*
 * Answers where a graphic belongs and whether it shows, by looking up its rectangle and canvas on
 * each call.
 */
#include "engine/ui/graphic.h"

#include "engine/core/bounds.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return object().getComponent<RectTransform>(); }

Canvas* Graphic::rootCanvas() const {
  Canvas* found = nullptr;
  // The walk goes on after a match, so the outermost canvas wins.
  for (SceneObject* o = &object(); o; o = o->parentObject())
    if (auto* c = o->getComponent<Canvas>()) found = c;
  return found;
}

Color Graphic::drawColor() const { return color * tint; }

bool Graphic::visibleOnCanvas() const {
  if (!isActiveAndEnabled() || !rectTransform()) return false;
  Canvas* c = rootCanvas();
  return c && c->isActiveAndEnabled();
}

}  // namespace engine
