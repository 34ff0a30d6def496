/*
 * Each update offsets the parent's horizontal scale on this object's own x scale, leaving y and z
 * alone.
 */
#include "math/round_picture.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace math {

void RoundPicture::update() {
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  const float across = parent->localScale().x;
  // With widest 1.5, a parent at 0.7 gives about 1.43 and one at 0.5 is held to 1.5; zero never
  // reaches the division.
  const float counter = across > 0 ? std::clamp(1 / across, 1.f, std::max(1.f, widest)) : 1.f;
  engine::Vec3 s = transform().localScale();
  if (s.x != counter) transform().setLocalScale({counter, s.y, s.z});
}

}  // namespace math
