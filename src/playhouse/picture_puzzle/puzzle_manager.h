#pragma once
// Counts the picture-puzzle pieces locked into their slots. The count starts
// at 0 on each visit of the scene, so the series of puzzles runs again.
// Higher levels start the series at a bigger picture: the count then starts
// at the pieces of the pictures passed over, so the series goes on as usual.
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace playhouse {

class PuzzleManager : public engine::Component {
 public:
  static constexpr const char* kLevelFamily = "picturepuzzles";

  static void reflect(engine::ClassBuilder<PuzzleManager>& c) {
    c.field("puzzles", &PuzzleManager::puzzles).op("increaseNumber", &PuzzleManager::increaseNumber);
  }

  // Pieces locked so far in this visit.
  static inline int numbertoload = 0;

  // The series, as its pieces know it; empty plays level 1 only.
  std::vector<engine::Ref<engine::SceneObject>> puzzles;

  void awake() override;
  void start() override;
  void onDestroy() override;
  // Adds one and logs "NumvertoLoad" followed by the new count.
  void increaseNumber();
  // The last picture of the series is done: a round that went well.
  void seriesDone();

  // The picture the series started at in this visit.
  int firstPicture() const { return first_; }

 private:
  int piecesOf(int puzzle) const;

  // The count at the end of each picture.
  std::vector<int> boundaries_;
  int first_ = 0;
  bool counted_ = false;
};

}  // namespace playhouse
