#pragma once
#include "playhouse/shapes_question_manager_base.h"

namespace playhouse {

// The outline of slot 4; it accepts "S5".
class ShapesQuestionManager4 : public ShapesQuestionManagerBase {
 public:
  static void reflect(engine::ClassBuilder<ShapesQuestionManager4>& c) { reflectOutline(c); }

  // True from the acceptance of "S5" until its Destroyobjects sequence ends.
  static bool is5;

  ShapesQuestionManager4();
};

}  // namespace playhouse
