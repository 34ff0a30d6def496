#pragma once
#include "playhouse/shapes_question_manager_base.h"

namespace playhouse {

// The outline of slot 0; it accepts "S1".
class ShapesQuestionManager : public ShapesQuestionManagerBase {
 public:
  static void reflect(engine::ClassBuilder<ShapesQuestionManager>& c) { reflectOutline(c); }

  // True from the acceptance of "S1" until its Destroyobjects sequence ends.
  static bool is1;

  ShapesQuestionManager();
};

}  // namespace playhouse
