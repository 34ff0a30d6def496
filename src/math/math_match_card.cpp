#include "math/math_match_card.h"

#include "math/math_match.h"

namespace math {

void MathMatchCard::onBeginDrag(const engine::PointerEventData&) {
  if (MathMatch* b = board.tryGet()) b->picked(object());
}

// Under a root canvas world units are screen pixels, so the card moves by the pointer's own step.
void MathMatchCard::onDrag(const engine::PointerEventData& e) {
  MathMatch* b = board.tryGet();
  if (!b || !b->movable(object())) return;
  engine::Vec3 p = transform().position();
  transform().setPosition({p.x + e.delta.x, p.y + e.delta.y, p.z});
}

void MathMatchCard::onEndDrag(const engine::PointerEventData& e) {
  if (MathMatch* b = board.tryGet()) b->dropped(object(), e.position);
}

}  // namespace math
