/*
 * Hands the base row 6 and the class-wide flag is7.
 */
#include "playhouse/shapes_question_manager6.h"

namespace playhouse {

bool ShapesQuestionManager6::is7 = false;

ShapesQuestionManager6::ShapesQuestionManager6() : ShapesQuestionManagerBase(kOutlineSlots[6], is7) {}

}  // namespace playhouse
