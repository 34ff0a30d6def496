#pragma once
// Keeps a button's picture round while the menu moves fold and unfold the
// button along x: the picture takes the inverse of its parent's horizontal
// scale, up to `widest`, so a narrow unfolded button still shows a round
// picture and a folding one takes its picture with it.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace math {

class RoundPicture : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<RoundPicture>& c) { c.field("widest", &RoundPicture::widest); }

  // The largest counter-scale, reached when the parent is 1 / widest wide.
  float widest = 1.5f;

  void update() override;
};

}  // namespace math
