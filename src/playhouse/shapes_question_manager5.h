#pragma once
#include "playhouse/shapes_question_manager_base.h"

namespace playhouse {

// The outline of slot 5; it accepts "S6".
class ShapesQuestionManager5 : public ShapesQuestionManagerBase {
 public:
  static void reflect(engine::ClassBuilder<ShapesQuestionManager5>& c) { reflectOutline(c); }

  // True from the acceptance of "S6" until its Destroyobjects sequence ends.
  static bool is6;

  ShapesQuestionManager5();
};

}  // namespace playhouse
