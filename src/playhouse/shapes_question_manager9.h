#pragma once
#include "playhouse/shapes_question_manager_base.h"

namespace playhouse {

// The outline of slot 9; it accepts "S10".
class ShapesQuestionManager9 : public ShapesQuestionManagerBase {
 public:
  static void reflect(engine::ClassBuilder<ShapesQuestionManager9>& c) { reflectOutline(c); }

  // True from the acceptance of "S10" until its Destroyobjects sequence ends.
  static bool is10;

  ShapesQuestionManager9();
};

}  // namespace playhouse
