#pragma once
// A marker scenes place beside outlines; it has no fields and does nothing.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace minigames {

class NotesUIOutline : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<NotesUIOutline>&) {}
};

}  // namespace minigames
