#pragma once
#include "playhouse/shapes_question_manager_base.h"

namespace playhouse {

// The outline of slot 8; it accepts "S9".
class ShapesQuestionManager8 : public ShapesQuestionManagerBase {
 public:
  static void reflect(engine::ClassBuilder<ShapesQuestionManager8>& c) { reflectOutline(c); }

  // True from the acceptance of "S9" until its Destroyobjects sequence ends.
  static bool is9;

  ShapesQuestionManager8();
};

}  // namespace playhouse
