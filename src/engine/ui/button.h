#pragma once
// A pressable element: a click (press and release over it without a drag)
// runs onClick while the button is interactable, enabled and active. Its
// target graphic (the Image of its object unless set) shows the state:
// normal, pressed or disabled (not interactable) colour as a tint.
#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/scene/reflect.h"

namespace engine {

class Button : public Component {
 public:
  static void reflect(ClassBuilder<Button>& c) {
    c.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("targetGraphic", &Button::targetGraphic)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor);
  }

  bool interactable = true;
  Callbacks onClick;
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool pressed() const { return pressed_; }
  // The tint for the current state.
  Color currentTint() const;
  Graphic* target() const;

  unsigned uiHandlers() const override { return TakesDownUp | TakesClick; }
  void onPointerDown(const PointerEventData&) override;
  void onPointerUp(const PointerEventData&) override;
  void onPointerClick(const PointerEventData&) override;
  void onEnable() override { applyTint(); }
  void onDisable() override;
  void update() override { applyTint(); }

 private:
  void applyTint();
  bool pressed_ = false;
};

}  // namespace engine
