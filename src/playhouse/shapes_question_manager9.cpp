/*
 * Hands the base row 9 and the class-wide flag is10.
 */
#include "playhouse/shapes_question_manager9.h"

namespace playhouse {

bool ShapesQuestionManager9::is10 = false;

ShapesQuestionManager9::ShapesQuestionManager9() : ShapesQuestionManagerBase(kOutlineSlots[9], is10) {}

}  // namespace playhouse
