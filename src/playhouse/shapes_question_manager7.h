#pragma once
#include "playhouse/shapes_question_manager_base.h"

namespace playhouse {

// The outline of slot 7; it accepts "S8".
class ShapesQuestionManager7 : public ShapesQuestionManagerBase {
 public:
  static void reflect(engine::ClassBuilder<ShapesQuestionManager7>& c) { reflectOutline(c); }

  // True from the acceptance of "S8" until its Destroyobjects sequence ends.
  static bool is8;

  ShapesQuestionManager7();
};

}  // namespace playhouse
