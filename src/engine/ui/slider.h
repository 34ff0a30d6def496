#pragma once
// A value between minValue and maxValue that a finger sets by pressing or
// dragging along the element's rectangle. Reading gives the value clamped
// to the current range (and rounded with wholeNumbers).
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/ui_direction.h"

namespace engine {

class Slider : public Component {
 public:
  static void reflect(ClassBuilder<Slider>& c) {
    c.field("value", &Slider::value_)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("interactable", &Slider::interactable)
        .field("onValueChanged", &Slider::onValueChanged);
  }

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UiDirection direction = UiDirection::LeftToRight;
  bool interactable = true;
  // Runs after every change of the value (read the new one from value()).
  Callbacks onValueChanged;

  float value() const;
  void setValue(float v);
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void setNormalizedValue(float t);

  unsigned uiHandlers() const override { return TakesDownUp | TakesDrag; }
  void onPointerDown(const PointerEventData& e) override { follow(e); }
  void onDrag(const PointerEventData& e) override { follow(e); }

 private:
  float clampToRange(float v) const;
  void follow(const PointerEventData& e);
  float value_ = 0;
};

}  // namespace engine
