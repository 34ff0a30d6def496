#include "playhouse/shapes/shapes_manager.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "playhouse/pointer_world.h"
#include "playhouse/savehome_audio.h"
#include "playhouse/shapes/shapes_question_manager.h"

namespace playhouse {

bool ShapesManager::anyOutlineAccepting() {
  return ShapesQuestionManager::is1 || ShapesQuestionManager1::is2 || ShapesQuestionManager2::is3 ||
         ShapesQuestionManager3::is4 || ShapesQuestionManager4::is5 || ShapesQuestionManager5::is6 ||
         ShapesQuestionManager6::is7 || ShapesQuestionManager7::is8 || ShapesQuestionManager8::is9 ||
         ShapesQuestionManager9::is10 || ShapesQuestionManager10::is11 || ShapesQuestionManager11::is12;
}

void ShapesManager::start() { DropObjectPos = DropObject->transform().position(); }

void ShapesManager::onPointerPress() {
  StartPos = transform().position();
  ismoving = true;
  if (auto* sounds = houseSounds("ShapesManager")) sounds->Drag();
}

void ShapesManager::onPointerDrag() {
  transform().setPosition(pointerWorldPoint(runtime(), 10));
  ismoving = true;
}

// The test is on all twelve flags, not on this shape's own: any shape let go
// while some outline's sequence runs goes to its own outline.
void ShapesManager::onPointerRelease() {
  transform().setPosition(anyOutlineAccepting() ? DropObjectPos : StartPos);
  ismoving = false;
}

}  // namespace playhouse
