/*
 * Hands the base row 3 and the class-wide flag is4.
 */
#include "playhouse/shapes_question_manager3.h"

namespace playhouse {

bool ShapesQuestionManager3::is4 = false;

ShapesQuestionManager3::ShapesQuestionManager3() : ShapesQuestionManagerBase(kOutlineSlots[3], is4) {}

}  // namespace playhouse
