/*
 * Hands the base row 5 and the class-wide flag is6.
 */
#include "playhouse/shapes_question_manager5.h"

namespace playhouse {

bool ShapesQuestionManager5::is6 = false;

ShapesQuestionManager5::ShapesQuestionManager5() : ShapesQuestionManagerBase(kOutlineSlots[5], is6) {}

}  // namespace playhouse
