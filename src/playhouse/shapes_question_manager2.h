#pragma once
#include "playhouse/shapes_question_manager_base.h"

namespace playhouse {

// The outline of slot 2; it accepts "S3".
class ShapesQuestionManager2 : public ShapesQuestionManagerBase {
 public:
  static void reflect(engine::ClassBuilder<ShapesQuestionManager2>& c) { reflectOutline(c); }

  // True from the acceptance of "S3" until its Destroyobjects sequence ends.
  static bool is3;

  ShapesQuestionManager2();
};

}  // namespace playhouse
