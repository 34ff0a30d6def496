#pragma once
#include "playhouse/shapes_question_manager_base.h"

namespace playhouse {

// The outline of slot 11; it accepts "S12".
class ShapesQuestionManager11 : public ShapesQuestionManagerBase {
 public:
  static void reflect(engine::ClassBuilder<ShapesQuestionManager11>& c) { reflectOutline(c); }

  // True from the acceptance of "S12" until its Destroyobjects sequence ends.
  static bool is12;

  ShapesQuestionManager11();
};

}  // namespace playhouse
