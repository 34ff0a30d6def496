#pragma once
// The UI graphics in drawing order, shared by the renderer and the touch
// tests so that what is on top is what gets touched: root canvases by
// sorting order (ties: the older first), then each canvas depth-first in
// sibling order, so later entries draw over earlier ones.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Runtime;
class Graphic;
class Canvas;
class SceneObject;

struct UiDrawItem {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  // Screen rectangle the graphic is cut to (scroll view viewports); none = uncut.
  std::optional<Rect> clip;
};

// A draw list whose storage is kept from one collection to the next, so a
// frame that draws the same UI as the last one collects without allocating.
struct UiDrawList {
  std::vector<UiDrawItem> items;
  // Every active object under the root canvases in the same order, those
  // without a graphic included; items[i] belongs to objects[objectOf[i]].
  std::vector<const SceneObject*> objects;
  std::vector<std::size_t> objectOf;

  // The collection's own working lists.
  std::vector<Canvas*> roots;
  struct Viewport {
    const SceneObject* object;
    Rect rect;
    bool mask;  // a rect mask's rectangle, else a scroll view's viewport
  };
  std::vector<Viewport> viewports;
};

std::vector<UiDrawItem> collectUiDrawList(const Runtime& runtime);
// The same into `into`, all of it rebuilt.
void collectUiDrawList(const Runtime& runtime, UiDrawList& into);

}  // namespace engine
