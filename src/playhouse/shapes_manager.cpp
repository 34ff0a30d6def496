/*
 * Lets the player drag a shape and decides on release where it ends up. Pressing records the
 * pick-up position, dragging follows the pointer, and releasing chooses between that position and
 * the outline position read in start(). The choice rests on the static flags which the outline
 * classes raise on acceptance.
 */
#include "playhouse/shapes_manager.h"

#include "engine/runtime.h"
#include "engine/scene_object.h"
#include "playhouse/pointer_world.h"
#include "playhouse/savehome_audio.h"
#include "playhouse/shapes_question_manager.h"
#include "playhouse/shapes_question_manager1.h"
#include "playhouse/shapes_question_manager10.h"
#include "playhouse/shapes_question_manager11.h"
#include "playhouse/shapes_question_manager2.h"
#include "playhouse/shapes_question_manager3.h"
#include "playhouse/shapes_question_manager4.h"
#include "playhouse/shapes_question_manager5.h"
#include "playhouse/shapes_question_manager6.h"
#include "playhouse/shapes_question_manager7.h"
#include "playhouse/shapes_question_manager8.h"
#include "playhouse/shapes_question_manager9.h"

namespace playhouse {

bool ShapesManager::anyOutlineAccepting() {
  return ShapesQuestionManager::is1 || ShapesQuestionManager1::is2 || ShapesQuestionManager2::is3 ||
         ShapesQuestionManager3::is4 || ShapesQuestionManager4::is5 || ShapesQuestionManager5::is6 ||
         ShapesQuestionManager6::is7 || ShapesQuestionManager7::is8 || ShapesQuestionManager8::is9 ||
         ShapesQuestionManager9::is10 || ShapesQuestionManager10::is11 || ShapesQuestionManager11::is12;
}

// Read once, so an outline that moves later is not followed. DropObject must be assigned by then.
void ShapesManager::start() { DropObjectPos = DropObject->transform().position(); }

void ShapesManager::onPointerPress() {
  // Taken anew at each press, so a rejected shape returns to its latest resting place, not its
  // first.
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
  // Decided at the moment of release; a flag raised afterwards does not move the shape.
  transform().setPosition(anyOutlineAccepting() ? DropObjectPos : StartPos);
  ismoving = false;
}

}  // namespace playhouse
