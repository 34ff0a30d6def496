#pragma once
// A marker scenes place beside outlines; it has no fields and does nothing.
#include "engine/component.h"
#include "engine/reflect.h"

namespace minigames {

class NotesUIOutline : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<NotesUIOutline>&) {}
};

}  // namespace minigames
