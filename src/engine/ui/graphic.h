#pragma once
// What Image, RawImage and Text share: a colour (alpha included), whether the
// element catches touches, and the tint a controlling Button lays over it.
// The element's rectangle is the RectTransform of its object.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;
  // Set by a Button for its pressed and disabled looks; not saved.
  Color tint;

  RectTransform* rectTransform() const;
  // The root Canvas above (or on) this object; nullptr when not under one.
  Canvas* rootCanvas() const;
  // The colour to draw with: colour times tint (times material colour for images).
  virtual Color drawColor() const;
  // Drawn and hit-tested: enabled, active, with a rectangle, under an enabled canvas.
  bool visibleOnCanvas() const;

 protected:
  template <class T>
  static void reflectGraphic(ClassBuilder<T>& c) {
    c.field("color", &T::color).field("raycastTarget", &T::raycastTarget);
  }
};

}  // namespace engine
