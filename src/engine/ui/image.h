#pragma once
// A UI picture: a sprite stretched over the element's rectangle, multiplied
// by its colour and by the colour of its material.
#include <memory>

#include "engine/storage/assets.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  static void reflect(ClassBuilder<Image>& c) {
    reflectGraphic(c);
    c.field("sprite", &Image::sprite)
        .field("materialColor", &Image::materialColor)
        .field("fillAmount", &Image::fillAmount)
        .field("preserveAspect", &Image::preserveAspect);
  }

  std::shared_ptr<Sprite> sprite;  // none draws a plain rectangle of the colour
  Color materialColor;
  // The part drawn, from the left edge: 0..1 (values outside are clamped).
  float fillAmount = 1;
  // Fit the sprite inside the rectangle keeping its proportions.
  bool preserveAspect = false;

  Color drawColor() const override;
  float clampedFill() const;
  // The part of the rectangle (local units) the picture covers, fill and aspect applied.
  Rect drawnRect() const;
};

}  // namespace engine
