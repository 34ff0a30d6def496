/*
 * Moves one ring onto a button by copying its anchored position, at start and on each accepted
 * Mark.
 */
#include "minigames/painting/choice_marker.h"

#include "engine/core/scene_object.h"

namespace minigames {

void ChoiceMarker::start() { Mark(startAt); }

void ChoiceMarker::Mark(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= choices.size()) return;
  engine::RectTransform* choice = choices[static_cast<std::size_t>(index)].tryGet();
  engine::RectTransform* ring = marker.tryGet();
  if (!choice || !ring) return;
  ring->setAnchoredPosition(choice->anchoredPosition());
  ring->object().setActive(true);
  // Set last, so a refused call leaves marked() at the former choice.
  marked_ = index;
}

}  // namespace minigames
