#pragma once
#include "playhouse/shapes_question_manager_base.h"

namespace playhouse {

// The outline of slot 3; it accepts "S4".
class ShapesQuestionManager3 : public ShapesQuestionManagerBase {
 public:
  static void reflect(engine::ClassBuilder<ShapesQuestionManager3>& c) { reflectOutline(c); }

  // True from the acceptance of "S4" until its Destroyobjects sequence ends.
  static bool is4;

  ShapesQuestionManager3();
};

}  // namespace playhouse
