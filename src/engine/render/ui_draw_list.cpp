/*
 * Builds the UI draw list in two stages. The first gathers the root canvases and the clipping
 * rectangles, then sorts and merges them. The second walks each canvas tree and looks those
 * rectangles up by binary search, so the merge has to finish before the walk starts. Both stages
 * share the lists in the caller's UiDrawList, which are cleared first but keep their capacity.
 */
#include "engine/render/ui_draw_list.h"

#include <algorithm>

#include "engine/core/bounds.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/runtime.h"
#include "engine/ui/scroll_rect.h"
#include "engine/core/small_sort.h"

namespace engine {

namespace {

struct Walk {
  UiDrawList& list;
  Canvas* canvas;

  // The viewport an object cuts its descendants to, if any (sorted by object).
  const Rect* viewportOf(const SceneObject& o) const {
    // For an object without an entry, the search stops at the end or at its neighbour, hence the
    // equality test below.
    auto it = std::lower_bound(list.viewports.begin(), list.viewports.end(), &o,
                               [](const UiDrawList::Viewport& v, const SceneObject* p) { return v.object < p; });
    return it != list.viewports.end() && it->object == &o ? &it->rect : nullptr;
  }

  void visit(const SceneObject& o, std::optional<Rect> clip) {
    if (!o.activeInHierarchy()) return;
    // Taken before the push, so it is this object's own index; an object with two graphics gives
    // both items the same place.
    const std::size_t place = list.objects.size();
    list.objects.push_back(&o);
    for (auto& c : o.components())
      if (auto* g = componentCast<Graphic>(c.get()); g && g->alive() && g->visibleOnCanvas()) {
        list.items.push_back({g, canvas, clip});
        list.objectOf.push_back(place);
      }
    // Comes after the object's own graphics, so a viewport cuts the children but not the object
    // that carries it. Nested viewports can only shrink the clip.
    if (const Rect* view = viewportOf(o)) clip = clip ? intersect(*clip, *view) : *view;
    for (SceneObject* child : o.children()) visit(*child, clip);
  }
};

// One rectangle per object: a scroll view's viewport (the last one found
// wins), cut by every rect mask on the object.
void mergeViewports(std::vector<UiDrawList::Viewport>& v) {
  // Within one object the scroll view entries go before the masks, so the plain assignment in the
  // merge can't overwrite a cut already made by a mask.
  stableSortSmall(v.begin(), v.end(), [](const UiDrawList::Viewport& a, const UiDrawList::Viewport& b) {
    if (a.object != b.object) return a.object < b.object;
    return !a.mask && b.mask;
  });
  std::size_t out = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (out > 0 && v[out - 1].object == v[i].object) {
      UiDrawList::Viewport& kept = v[out - 1];
      // A viewport spanning x 0 to 100 and a mask spanning 20 to 120 leave 20 to 100.
      kept.rect = v[i].mask ? intersect(kept.rect, v[i].rect) : v[i].rect;
      continue;
    }
    // Compacts in place: out never exceeds i, so no unread entry is overwritten.
    v[out++] = v[i];
  }
  v.resize(out);
}

}  // namespace

void collectUiDrawList(const Runtime& runtime, UiDrawList& into) {
  into.items.clear();
  into.objects.clear();
  into.objectOf.clear();
  into.roots.clear();
  into.viewports.clear();
  runtime.forEachComponent<Canvas>([&](Canvas& c) {
    if (c.isActiveAndEnabled() && c.isRoot()) into.roots.push_back(&c);
  });
  stableSortSmall(into.roots.begin(), into.roots.end(),
                  [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });

  runtime.forEachComponent<ScrollRect>([&](ScrollRect& s) {
    if (s.isActiveAndEnabled())
      if (RectTransform* view = s.viewRect()) into.viewports.push_back({&view->object(), view->screenRect(), false});
  });
  runtime.forEachComponent<RectMask>([&](RectMask& m) {
    if (m.isActiveAndEnabled())
      if (auto* rt = m.object().getComponent<RectTransform>())
        into.viewports.push_back({&m.object(), rt->screenRect(), true});
  });
  mergeViewports(into.viewports);

  for (Canvas* c : into.roots) Walk{into, c}.visit(c->object(), std::nullopt);
}

std::vector<UiDrawItem> collectUiDrawList(const Runtime& runtime) {
  UiDrawList list;
  collectUiDrawList(runtime, list);
  // A member of a local is not moved implicitly on return; without std::move the vector would be
  // copied.
  return std::move(list.items);
}

}  // namespace engine
