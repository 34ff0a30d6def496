#pragma once
// Step 5 of the frame: UI pointer events by rectangle, in drawn order.
//
// The element under the pointer is the topmost raycast-target graphic
// (ui_draw_list.h) whose screen rectangle, cut to its scroll view, holds the
// point. Events go to the first object in its parent chain that has an
// active, enabled component taking them (Component::uiHandlers):
//  - press: onPointerDown to the down/up taker;
//  - a move of more than kDragThreshold pixels from the press: onBeginDrag
//    to the drag taker found at the press, then onDrag in each frame the
//    pointer moves (the first in the same frame); when that taker is not the
//    pressed one, the pressed one gets onPointerUp and no click;
//  - release: onPointerUp to the pressed object, onPointerClick to it when
//    no drag began and the click taker under the pointer is still it, then
//    onEndDrag to the dragged object.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Runtime;
class Graphic;
class SceneObject;

class UiEvents {
 public:
  static constexpr float kDragThreshold = 5;

  explicit UiEvents(Runtime& runtime) : runtime_(runtime) {}
  void dispatch();
  // True while the current press began over a UI element, and in the frame
  // of a press over one (colliders under UI then get no press).
  bool pointerOverUi() const;
  // The topmost raycast-target graphic under a screen point, or nullptr.
  Graphic* raycast(Vec2 screen) const;
  // The drag taker of the current press, or nullptr.
  SceneObject* pressDragTarget() const { return press_.dragTarget.tryGet(); }

 private:
  struct Press {
    bool active = false;
    bool overUi = false;
    bool tookDown = false;
    bool dragging = false;
    Ref<SceneObject> pressed;     // down/up or click taker
    Ref<SceneObject> dragTarget;  // drag taker found at the press
    Vec2 pressPosition{};
    Vec2 lastPosition{};
  };
  void begin(Vec2 at);
  void move(Vec2 at);
  void end(Vec2 at);
  SceneObject* takerAt(Vec2 screen, unsigned handler) const;
  void send(SceneObject* target, unsigned handler, void (Component::*hook)(const PointerEventData&),
            const PointerEventData& data, const char* where);
  PointerEventData eventAt(Vec2 at) const;

  Runtime& runtime_;
  Press press_;
  Vec2 placedScreen_{};
};

// The first object from `o` up its parent chain with an active, enabled
// component taking `handler`, or nullptr.
SceneObject* findUiTaker(SceneObject* o, unsigned handler);

}  // namespace engine
