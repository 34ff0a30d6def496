#include "playhouse/picture_puzzle/puzzle_manager.h"

#include <string>

#include "engine/core/log.h"

namespace playhouse {

// Without this a second visit in the same run would start past the counts
// 2, 5 and 9 and the series would never advance.
void PuzzleManager::awake() { numbertoload = 0; }

void PuzzleManager::increaseNumber() {
  ++numbertoload;
  engine::log("NumvertoLoad" + std::to_string(numbertoload));
}

}  // namespace playhouse
