/*
 * Hands the base row 8 and the class-wide flag is9.
 */
#include "playhouse/shapes_question_manager8.h"

namespace playhouse {

bool ShapesQuestionManager8::is9 = false;

ShapesQuestionManager8::ShapesQuestionManager8() : ShapesQuestionManagerBase(kOutlineSlots[8], is9) {}

}  // namespace playhouse
