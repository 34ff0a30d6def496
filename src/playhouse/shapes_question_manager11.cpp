/*
 * Hands the base row 11 and the class-wide flag is12.
 */
#include "playhouse/shapes_question_manager11.h"

namespace playhouse {

bool ShapesQuestionManager11::is12 = false;

ShapesQuestionManager11::ShapesQuestionManager11() : ShapesQuestionManagerBase(kOutlineSlots[11], is12) {}

}  // namespace playhouse
