#pragma once
// A bar whose handle shows a position from 0 to 1 (value) and how much of
// the whole is in view (size). A finger drags the handle; a scroll view it
// belongs to follows it and drives it back.
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/ui_direction.h"

namespace engine {

class Scrollbar : public Component {
 public:
  static void reflect(ClassBuilder<Scrollbar>& c) {
    c.field("value", &Scrollbar::value_)
        .field("size", &Scrollbar::size_)
        .field("direction", &Scrollbar::direction)
        .field("interactable", &Scrollbar::interactable)
        .field("onValueChanged", &Scrollbar::onValueChanged);
  }

  UiDirection direction = UiDirection::LeftToRight;
  bool interactable = true;
  Callbacks onValueChanged;

  float value() const;
  // Clamps to 0..1; on a change runs onValueChanged and moves the scroll view that follows the bar.
  void setValue(float v);
  float size() const;
  void setSize(float s);

  // The scroll view that follows this bar; one at a time.
  void setFollower(const Lifetimed& owner, std::function<void(float)> onChange);
  void clearFollower(const Lifetimed& owner);
  // Used by the following scroll view: changes the value without calling it back.
  void setValueFromFollower(float v);

  unsigned uiHandlers() const override { return TakesDrag; }
  void onBeginDrag(const PointerEventData& e) override;
  void onDrag(const PointerEventData& e) override;

 private:
  bool store(float v);
  float value_ = 0;
  float size_ = 0.2f;
  float dragStartValue_ = 0;
  LifeToken followerLife_;
  std::function<void(float)> follower_;
};

}  // namespace engine
