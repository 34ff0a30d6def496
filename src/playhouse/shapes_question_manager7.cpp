/*
 * Hands the base row 7 and the class-wide flag is8.
 */
#include "playhouse/shapes_question_manager7.h"

namespace playhouse {

bool ShapesQuestionManager7::is8 = false;

ShapesQuestionManager7::ShapesQuestionManager7() : ShapesQuestionManagerBase(kOutlineSlots[7], is8) {}

}  // namespace playhouse
