#pragma once
// Holds a picture reference for the scene; it has no behaviour of its own.
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/scene/reflect.h"

namespace playzone {

class MatchUp : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<MatchUp>& c) { c.field("_image", &MatchUp::_image); }

  engine::Ref<engine::Image> _image;
};

}  // namespace playzone
