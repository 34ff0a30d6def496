/*
 * Turns the frame's pointer state into down, drag, up and click calls on components. dispatch()
 * runs one press through begin(), move() and end(), which share press_; raycast() finds the
 * graphic hit and findUiTaker() climbs from it to the object that handles the event. send() then
 * calls each enabled component there that takes it.
 */
#include "engine/ui/ui_events.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/runtime.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

SceneObject* findUiTaker(SceneObject* o, unsigned handler) {
  for (; o; o = o->parentObject())
    for (auto* c : o->getComponents<Component>())
      if ((c->uiHandlers() & handler) && c->isActiveAndEnabled()) return o;
  return nullptr;
}

// Walks the draw list backwards, so the graphic drawn last wins. It blocks those beneath it even
// if nothing handles its events.
Graphic* UiEvents::raycast(Vec2 screen) const {
  auto list = collectUiDrawList(runtime_);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->raycastTarget) continue;
    if (it->clip && !it->clip->contains(screen)) continue;
    if (g->rectTransform()->screenRect().contains(screen)) return g;
  }
  return nullptr;
}

SceneObject* UiEvents::takerAt(Vec2 screen, unsigned handler) const {
  Graphic* g = raycast(screen);
  return g ? findUiTaker(&g->object(), handler) : nullptr;
}

bool UiEvents::pointerOverUi() const {
  // In the frame of the press this looks afresh, so the answer does not depend on dispatch()
  // having run; later the press keeps its first answer wherever the finger goes.
  if (runtime_.input().wentDown()) return raycast(runtime_.input().position()) != nullptr;
  return press_.active && press_.overUi;
}

// The delta is taken from lastPosition, so build the event before that is overwritten.
PointerEventData UiEvents::eventAt(Vec2 at) const { return {at, press_.pressPosition, at - press_.lastPosition}; }

void UiEvents::send(SceneObject* target, unsigned handler, void (Component::*hook)(const PointerEventData&),
                    const PointerEventData& data, const char* where) {
  if (!target || !target->alive()) return;
  // A handler may add or remove components; walk the ones present now.
  std::vector<Ref<Component>> takers;
  for (auto* c : target->getComponents<Component>())
    if (c->uiHandlers() & handler) takers.emplace_back(c);
  for (auto& ref : takers) {
    Component* c = ref.tryGet();
    if (!c || !c->isActiveAndEnabled()) continue;
    runtime_.faults().guard(c, where, [&] { (c->*hook)(data); });
  }
}

void UiEvents::dispatch() {
  // Canvases place themselves on creation and in their update; a screen
  // resized since the last frame must count before this frame's touches.
  Vec2 screen{static_cast<float>(runtime_.screenWidth()), static_cast<float>(runtime_.screenHeight())};
  if (!(screen == placedScreen_)) {
    placedScreen_ = screen;
    Canvas::refreshAll(runtime_);
  }
  const Input& in = runtime_.input();
  if (in.wentDown()) {
    // A new press without a release first closes the old one, so its target still gets its up or
    // end-drag call.
    if (press_.active) end(press_.lastPosition);
    begin(in.position());
  }
  if (!press_.active) return;
  move(in.position());
  // A press and release within one frame pass through begin, move and end in this single call.
  if (in.wentUp() || !in.held()) end(in.position());
}

void UiEvents::begin(Vec2 at) {
  press_ = Press{};
  press_.active = true;
  press_.pressPosition = press_.lastPosition = at;
  Graphic* hit = raycast(at);
  press_.overUi = hit != nullptr;
  if (!hit) return;
  SceneObject* down = findUiTaker(&hit->object(), Component::TakesDownUp);
  press_.tookDown = down != nullptr;
  press_.pressed = down ? down : findUiTaker(&hit->object(), Component::TakesClick);
  // Sought separately from `pressed`: a button inside a scroll view takes the press while the view
  // takes the drag.
  press_.dragTarget = findUiTaker(&hit->object(), Component::TakesDrag);
  send(down, Component::TakesDownUp, &Component::onPointerDown, eventAt(at), "on pointer down");
}

void UiEvents::move(Vec2 at) {
  PointerEventData e = eventAt(at);
  if (!press_.dragging && press_.dragTarget && distance(at, press_.pressPosition) > kDragThreshold) {
    press_.dragging = true;
    send(press_.dragTarget.tryGet(), Component::TakesDrag, &Component::onBeginDrag, e, "on begin drag");
    // Once the scroll view starts dragging, the button gets its pointer-up early and loses the
    // click. A slider is both targets, so it stays pressed until the release.
    if (press_.pressed && !(press_.pressed == press_.dragTarget)) {
      if (press_.tookDown) send(press_.pressed.tryGet(), Component::TakesDownUp, &Component::onPointerUp, e, "on pointer up");
      press_.pressed = nullptr;
    }
  }
  if (press_.dragging && !(at == press_.lastPosition))
    send(press_.dragTarget.tryGet(), Component::TakesDrag, &Component::onDrag, e, "on drag");
  press_.lastPosition = at;
}

void UiEvents::end(Vec2 at) {
  PointerEventData e = eventAt(at);
  Press p = press_;
  // Cleared before the calls, so handlers already see the press as over.
  press_ = Press{};
  if (p.tookDown) send(p.pressed.tryGet(), Component::TakesDownUp, &Component::onPointerUp, e, "on pointer up");
  // A click needs a press that never became a drag and a release over the same object.
  if (!p.dragging && p.pressed && takerAt(at, Component::TakesClick) == p.pressed.tryGet())
    send(p.pressed.tryGet(), Component::TakesClick, &Component::onPointerClick, e, "on pointer click");
  if (p.dragging) send(p.dragTarget.tryGet(), Component::TakesDrag, &Component::onEndDrag, e, "on end drag");
}

}  // namespace engine
