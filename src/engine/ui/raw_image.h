#pragma once
// A UI picture straight from a texture (downloads, pictures drawn at run time).
#include <memory>

#include "engine/storage/assets.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  static void reflect(ClassBuilder<RawImage>& c) {
    reflectGraphic(c);
    c.field("texture", &RawImage::texture);
  }

  std::shared_ptr<Texture> texture;  // none draws a plain rectangle of the colour
};

}  // namespace engine
