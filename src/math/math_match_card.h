#pragma once
// A problem card of a match board: the child drags it onto its answer. The
// card follows the finger; where it is let go, its board decides.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace math {

class MathMatch;

class MathMatchCard : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<MathMatchCard>& c) { c.field("board", &MathMatchCard::board); }

  engine::Ref<MathMatch> board;

  unsigned uiHandlers() const override { return TakesDrag; }
  void onBeginDrag(const engine::PointerEventData& e) override;
  void onDrag(const engine::PointerEventData& e) override;
  void onEndDrag(const engine::PointerEventData& e) override;
};

}  // namespace math
