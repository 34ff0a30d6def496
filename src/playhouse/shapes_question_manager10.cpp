/*
 * Hands the base row 10 and the class-wide flag is11.
 */
#include "playhouse/shapes_question_manager10.h"

namespace playhouse {

bool ShapesQuestionManager10::is11 = false;

ShapesQuestionManager10::ShapesQuestionManager10() : ShapesQuestionManagerBase(kOutlineSlots[10], is11) {}

}  // namespace playhouse
