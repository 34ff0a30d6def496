#pragma once
// Counts the picture-puzzle pieces locked into their slots. The count starts
// at 0 on each visit of the scene, so the series of puzzles runs again.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace playhouse {

class PuzzleManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<PuzzleManager>& c) {
    c.op("increaseNumber", &PuzzleManager::increaseNumber);
  }

  // Pieces locked so far in this visit.
  static inline int numbertoload = 0;

  void awake() override;
  // Adds one and logs "NumvertoLoad" followed by the new count.
  void increaseNumber();
};

}  // namespace playhouse
