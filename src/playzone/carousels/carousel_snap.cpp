/*
 * Spaces the cards evenly over the 0 to 1 scrollbar, then eases the bar each frame toward the stop
 * whose range holds the reference.
 */
#include "playzone/carousels/carousel_snap.h"

namespace playzone {

float rebuildCardStops(std::vector<float>& pos, int cards) {
  // Five cards give d = 0.25 and stops 0, 0.25, 0.5, 0.75 and 1; no cards give d = -1 and an empty
  // list.
  float d = 1.f / static_cast<float>(cards - 1);
  pos.assign(static_cast<std::size_t>(cards > 0 ? cards : 0), 0.f);
  for (std::size_t i = 0; i < pos.size(); ++i) pos[i] = static_cast<float>(i) * d;
  return d;
}

bool inCardRange(float stop, float d, float reference) {
  return reference < stop + d / 2 && reference > stop - d / 2;
}

void snapStep(engine::Scrollbar& bar, const std::vector<float>& pos, float d, float& reference, float factor,
              bool held) {
  if (held) {
    reference = bar.value();
    return;
  }
  for (float stop : pos)
    if (inCardRange(stop, d, reference)) bar.setValue(engine::lerp(bar.value(), stop, factor));
}

}  // namespace playzone
