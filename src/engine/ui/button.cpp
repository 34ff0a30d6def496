#include "engine/ui/button.h"

#include "engine/ui/image.h"

namespace engine {

Graphic* Button::target() const {
  if (auto* g = targetGraphic.tryGet()) return g;
  return getComponent<Image>();
}

Color Button::currentTint() const {
  if (!interactable) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

void Button::applyTint() {
  if (Graphic* g = target()) g->tint = currentTint();
}

void Button::onPointerDown(const PointerEventData&) {
  pressed_ = true;
  applyTint();
}

void Button::onPointerUp(const PointerEventData&) {
  pressed_ = false;
  applyTint();
}

void Button::onPointerClick(const PointerEventData&) {
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.invoke();
}

void Button::onDisable() {
  // A button that does not listen (a cool-down turns it off for a while) looks it.
  pressed_ = false;
  if (Graphic* g = target()) g->tint = disabledColor;
}

}  // namespace engine
