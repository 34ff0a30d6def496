#pragma once
// A piece of a picture puzzle. Let go within 1.0 of the slot of its name
// (objects tagged "boxes"), it locks there for good; otherwise it jumps back
// to its start. Every release anywhere on the screen is tested by every loose
// piece. The locked-piece count drives the series: at 2, 5 and 9 (puzzles of
// 2, 3 and 4 pieces), and when the fourth puzzle's last piece locks, the
// finished puzzle is followed by the next one, 2 s after the success sound.
#include <vector>

#include "engine/render/camera.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "playhouse/picture_puzzle/puzzle_manager.h"

namespace playhouse {

class DragBoxes : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<DragBoxes>& c) {
    c.field("_puzzlemanager", &DragBoxes::_puzzlemanager).field("puzzles", &DragBoxes::puzzles);
  }

  engine::Ref<PuzzleManager> _puzzlemanager;
  // The puzzles in order; entry 0 is shown by the scene at first.
  std::vector<engine::Ref<engine::SceneObject>> puzzles;

  void start() override;
  void onPointerPress() override;
  void onPointerDrag() override;
  void update() override;

 private:
  engine::Routine two();
  engine::Routine three();
  engine::Routine four();
  engine::Routine five();
  // Success sound, 2 s, the log line, then puzzle `from` makes way for `from` + 1.
  engine::Routine nextPuzzle(const char* logLine, int from);
  void lockInto(engine::SceneObject& slot);
  void startStageFor(int count);
  int piecesOf(int puzzle) const;

  engine::Ref<engine::Camera> _camera;
  engine::Vec2 Start_pos{};
  std::vector<engine::Ref<engine::SceneObject>> Boxesindex;
};

}  // namespace playhouse
