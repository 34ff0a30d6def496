#pragma once
#include "playhouse/shapes_question_manager_base.h"

namespace playhouse {

// The outline of slot 10; it accepts "S11".
class ShapesQuestionManager10 : public ShapesQuestionManagerBase {
 public:
  static void reflect(engine::ClassBuilder<ShapesQuestionManager10>& c) { reflectOutline(c); }

  // True from the acceptance of "S11" until its Destroyobjects sequence ends.
  static bool is11;

  ShapesQuestionManager10();
};

}  // namespace playhouse
