/*
 * Hands the base row 1 and the class-wide flag is2.
 */
#include "playhouse/shapes_question_manager1.h"

namespace playhouse {

bool ShapesQuestionManager1::is2 = false;

ShapesQuestionManager1::ShapesQuestionManager1() : ShapesQuestionManagerBase(kOutlineSlots[1], is2) {}

}  // namespace playhouse
