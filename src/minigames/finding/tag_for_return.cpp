/*
 * Raises a static flag on a tagged press; releasing any object with this component clears it.
 */
#include "minigames/finding/tag_for_return.h"

namespace minigames {

void TagForReturn::onPointerPress() {
  if (object().compareTag("FindCar") || object().compareTag("FindKid")) isCarfind = true;
}

void TagForReturn::onPointerRelease() { isCarfind = false; }

}  // namespace minigames
