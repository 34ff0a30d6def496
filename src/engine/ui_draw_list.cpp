/*
 * Builds the shared list of UI graphics, bottom to top. Active scroll views and rect masks are
 * first turned into one map of screen rectangles, which the tree walk looks up per object to
 * narrow the clip it hands down. Root canvases are walked in sorted order, so position in the
 * result is stacking order.
 */
#include "engine/ui_draw_list.h"

#include <algorithm>
#include <map>

#include "engine/bounds.h"
#include "engine/canvas.h"
#include "engine/graphic.h"
#include "engine/rect_mask.h"
#include "engine/rect_transform.h"
#include "engine/runtime.h"
#include "engine/scroll_rect.h"

namespace engine {

namespace {

struct Walk {
  const std::map<const SceneObject*, Rect>& viewports;
  std::vector<UiDrawItem>& out;
  Canvas* canvas;

  void visit(const SceneObject& o, std::optional<Rect> clip) {
    if (!o.activeInHierarchy()) return;
    for (auto* g : o.getComponents<Graphic>())
      if (g->visibleOnCanvas()) out.push_back({g, canvas, clip});
    // Done after the object's own graphics are pushed, so a viewport cuts its descendants and not
    // itself. The clip is passed by value, so siblings keep the outer one.
    if (auto it = viewports.find(&o); it != viewports.end()) clip = clip ? intersect(*clip, it->second) : it->second;
    for (SceneObject* child : o.children()) visit(*child, clip);
  }
};

}  // namespace

std::vector<UiDrawItem> collectUiDrawList(const Runtime& runtime) {
  std::vector<Canvas*> roots;
  for (Canvas* c : runtime.findComponents<Canvas>())
    if (c->isActiveAndEnabled() && c->isRoot()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });

  std::map<const SceneObject*, Rect> viewports;
  for (ScrollRect* s : runtime.findComponents<ScrollRect>())
    if (s->isActiveAndEnabled())
      if (RectTransform* view = s->viewRect()) viewports[&view->object()] = view->screenRect();
  for (RectMask* m : runtime.findComponents<RectMask>())
    if (m->isActiveAndEnabled())
      if (auto* rt = m->object().getComponent<RectTransform>()) {
        // An object can be both a scroll viewport and a mask; then both cuts apply.
        auto [it, fresh] = viewports.emplace(&m->object(), rt->screenRect());
        if (!fresh) it->second = intersect(it->second, rt->screenRect());
      }

  std::vector<UiDrawItem> out;
  for (Canvas* c : roots) Walk{viewports, out, c}.visit(c->object(), std::nullopt);
  return out;
}

}  // namespace engine
