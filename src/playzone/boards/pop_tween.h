#pragma once
#include "engine/core/scene_object.h"

namespace playzone {

// The pop of a board item or a counted picture: gone in 0.1 s, back to full
// size over the following second. A pop during a pop runs beside it.
void popElement(engine::Transform& element);

}  // namespace playzone
