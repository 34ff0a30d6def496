/*
 * Hands the base row 0 and the class-wide flag is1.
 */
#include "playhouse/shapes_question_manager.h"

namespace playhouse {

bool ShapesQuestionManager::is1 = false;

ShapesQuestionManager::ShapesQuestionManager() : ShapesQuestionManagerBase(kOutlineSlots[0], is1) {}

}  // namespace playhouse
