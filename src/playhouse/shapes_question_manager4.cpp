/*
 * Hands the base row 4 and the class-wide flag is5.
 */
#include "playhouse/shapes_question_manager4.h"

namespace playhouse {

bool ShapesQuestionManager4::is5 = false;

ShapesQuestionManager4::ShapesQuestionManager4() : ShapesQuestionManagerBase(kOutlineSlots[4], is5) {}

}  // namespace playhouse
