#pragma once
#include "playhouse/shapes_question_manager_base.h"

namespace playhouse {

// The outline of slot 6; it accepts "S7".
class ShapesQuestionManager6 : public ShapesQuestionManagerBase {
 public:
  static void reflect(engine::ClassBuilder<ShapesQuestionManager6>& c) { reflectOutline(c); }

  // True from the acceptance of "S7" until its Destroyobjects sequence ends.
  static bool is7;

  ShapesQuestionManager6();
};

}  // namespace playhouse
