#pragma once
// The UI graphics in drawing order, shared by the renderer and the touch
// tests so that what is on top is what gets touched: root canvases by
// sorting order (ties: the older first), then each canvas depth-first in
// sibling order, so later entries draw over earlier ones.
#include <optional>
#include <vector>

#include "engine/math.h"

namespace engine {

class Runtime;
class Graphic;
class Canvas;

struct UiDrawItem {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  // Screen rectangle the graphic is cut to (scroll view viewports); none = uncut.
  std::optional<Rect> clip;
};

std::vector<UiDrawItem> collectUiDrawList(const Runtime& runtime);

}  // namespace engine
