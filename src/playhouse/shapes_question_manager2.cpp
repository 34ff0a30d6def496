/*
 * Hands the base row 2 and the class-wide flag is3.
 */
#include "playhouse/shapes_question_manager2.h"

namespace playhouse {

bool ShapesQuestionManager2::is3 = false;

ShapesQuestionManager2::ShapesQuestionManager2() : ShapesQuestionManagerBase(kOutlineSlots[2], is3) {}

}  // namespace playhouse
