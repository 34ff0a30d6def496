#pragma once
#include "playhouse/shapes_question_manager_base.h"

namespace playhouse {

// The outline of slot 1; it accepts "S2".
class ShapesQuestionManager1 : public ShapesQuestionManagerBase {
 public:
  static void reflect(engine::ClassBuilder<ShapesQuestionManager1>& c) { reflectOutline(c); }

  // True from the acceptance of "S2" until its Destroyobjects sequence ends.
  static bool is2;

  ShapesQuestionManager1();
};

}  // namespace playhouse
