/*
 * Moves a puzzle piece with the pointer and, at a release, tries it against the slots gathered at
 * start. A lock places the piece, raises the count shared through PuzzleManager and hands that
 * count to startStageFor(), which may start the routine that changes pictures. The lock ends by
 * disabling the piece's collider and the component itself.
 */
#include "playhouse/picture_puzzle/drag_boxes.h"

#include <stdexcept>

#include "engine/physics/collider.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "playhouse/list_access.h"
#include "playhouse/pointer_world.h"
#include "playhouse/savehome_audio.h"

namespace playhouse {

void DragBoxes::start() {
  engine::SceneObject* cameraObject = runtime().find("Main Camera");
  // Found by object name and kept for the drag, which therefore does not go through the runtime's
  // main camera.
  _camera = cameraObject ? cameraObject->getComponent<engine::Camera>() : nullptr;
  if (!_camera) engine::log("DragBoxes: no camera on an object named \"Main Camera\"; pieces cannot be dragged");
  engine::Vec3 p = transform().position();
  Start_pos = {p.x, p.y};
  // Emptied first, so running start() again would not list the slots twice.
  Boxesindex.clear();
  for (engine::SceneObject* slot : runtime().findAllWithTag("boxes")) Boxesindex.emplace_back(slot);
}

void DragBoxes::onPointerPress() {
  if (auto* sounds = houseSounds("DragBoxes")) sounds->Drag();
}

void DragBoxes::onPointerDrag() {
  if (!_camera) return;
  engine::Vec3 w = pointerWorldPoint(*_camera, runtime());
  transform().setPosition({w.x, w.y, 0});
}

// A locked piece is final, so the visit of the slots ends with the lock.
void DragBoxes::update() {
  if (!runtime().input().wentUp()) return;
  for (const auto& ref : Boxesindex) {
    engine::SceneObject* slot = ref.tryGet();
    if (!slot || slot->name() != object().name()) continue;
    // The distance includes z and a drag leaves the piece at z 0, so a slot more than 1.0 away in
    // z is out of reach for a dragged piece.
    if (engine::distance(slot->transform().position(), transform().position()) <= 1.0f) {
      lockInto(*slot);
      return;
    }
    transform().setPosition({Start_pos.x, Start_pos.y, 0});
  }
}

void DragBoxes::lockInto(engine::SceneObject& slot) {
  transform().setPosition(slot.transform().position());
  transform().setLocalScale(slot.transform().localScale());
  // The count must rise before startStageFor() reads it: the second lock then passes 2 and starts
  // two().
  _puzzlemanager->increaseNumber();
  if (auto* sounds = houseSounds("DragBoxes")) sounds->Drop2();
  startStageFor(PuzzleManager::numbertoload);
  if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(false);
  setEnabled(false);
}

int DragBoxes::piecesOf(int puzzle) const {
  engine::SceneObject* p = entryOrNull(puzzles, puzzle);
  return p ? static_cast<int>(p->getComponentsInChildren<DragBoxes>().size()) : 0;
}

// The fourth puzzle may have any number of pieces; it is done when the
// count has gone that far past 9.
void DragBoxes::startStageFor(int count) {
  // The thresholds are running totals: 2, then 2 + 3 = 5, then 5 + 4 = 9. With six pieces in the
  // fourth picture the last case matches at 15. Other counts start nothing.
  if (count == 2) startRoutine(two());
  else if (count == 5) startRoutine(three());
  else if (count == 9) startRoutine(four());
  else if (int fourth = piecesOf(3); fourth > 0 && count == 9 + fourth) startRoutine(five());
}

engine::Routine DragBoxes::two() { return nextPuzzle("ReachedTwo", 0); }
engine::Routine DragBoxes::three() { return nextPuzzle("Reachedthree", 1); }
engine::Routine DragBoxes::four() { return nextPuzzle("Reachedthree", 2); }
engine::Routine DragBoxes::five() {
  // Runs at the call itself, as five() is a plain function that returns a routine. The success is
  // therefore counted before the wait in nextPuzzle(), and leaving during that wait does not turn
  // it into a miss.
  if (PuzzleManager* counter = _puzzlemanager.tryGet()) counter->seriesDone();
  return nextPuzzle("Reachedthree", 3);
}

// When the list holds no next puzzle the finished one stays on screen.
engine::Routine DragBoxes::nextPuzzle(const char* logLine, int from) {
  if (auto* sounds = houseSounds("DragBoxes")) sounds->puzzlepass();
  co_await engine::wait(2);
  // logLine is read after the wait, so the text must outlive the call; the callers pass string
  // literals.
  engine::log(logLine);
  engine::SceneObject* next = entryOrNull(puzzles, from + 1);
  if (!next) co_return;
  if (auto* done = entryOrLog(puzzles, from, "DragBoxes.puzzles")) done->setActive(false);
  next->setActive(true);
}

}  // namespace playhouse
