#include "playhouse/picture_puzzle/puzzle_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "levels/family_levels.h"
#include "playhouse/picture_puzzle/drag_boxes.h"

namespace playhouse {

// Without this a second visit in the same run would start past the counts
// 2, 5 and 9 and the series would never advance.
void PuzzleManager::awake() { numbertoload = 0; }

int PuzzleManager::piecesOf(int puzzle) const {
  if (puzzle < 0 || puzzle >= static_cast<int>(puzzles.size())) return 0;
  engine::SceneObject* p = puzzles[static_cast<std::size_t>(puzzle)].tryGet();
  return p ? static_cast<int>(p->getComponentsInChildren<DragBoxes>().size()) : 0;
}

// The pictures with pieces are the first four; the series starts at the first
// of them with at least the level's pieces.
void PuzzleManager::start() {
  // Counted now: when the scene ends the pictures may be gone before this.
  for (int p = 0; p < 4; ++p) boundaries_.push_back((p ? boundaries_.back() : 0) + piecesOf(p));
  const int wanted = static_cast<int>(levels::rungFor(runtime(), kLevelFamily).amount);
  int first = 0;
  while (first < 3 && piecesOf(first) > 0 && piecesOf(first) < wanted && piecesOf(first + 1) > 0) ++first;
  if (first == 0) return;
  int passed = 0;
  for (int p = 0; p < first; ++p) passed += piecesOf(p);
  if (engine::SceneObject* shown = puzzles[0].tryGet()) shown->setActive(false);
  if (engine::SceneObject* start = puzzles[static_cast<std::size_t>(first)].tryGet()) start->setActive(true);
  numbertoload = passed;
  first_ = first;
}

void PuzzleManager::seriesDone() {
  if (counted_) return;
  counted_ = true;
  levels::endRound(*this, kLevelFamily, levels::Outcome::Success);
}

// Leaving with a picture begun and not finished is a missed round; leaving
// between pictures, or before the first piece, counts for nothing.
void PuzzleManager::onDestroy() {
  if (counted_ || puzzles.empty() || numbertoload == 0) return;
  for (int boundary : boundaries_)
    if (boundary == numbertoload) return;
  counted_ = true;
  levels::endRound(*this, kLevelFamily, levels::Outcome::Miss);
}

void PuzzleManager::increaseNumber() {
  ++numbertoload;
  engine::log("NumvertoLoad" + std::to_string(numbertoload));
}

}  // namespace playhouse
