/*
 * Shows one colour at a time by using a single index for the picture, the swatch colour, the
 * caption and the spoken name; start shows entry 0 without speaking.
 */
#include "playzone/colours/color_learn.h"

#include "playzone/hub/sound_manager_play_zone.h"

namespace playzone {

// The other captions keep the state the scene gives them.
void ColorLearn::start() {
  if (!_middleIMG.empty()) _middleİmage->sprite = _middleIMG[0];
  if (!materialColors.empty()) im1->materialColor = materialColors[0];
  if (!colortxt.empty()) colortxt[0]->setEnabled(true);
}

void ColorLearn::ChangeColor(int value) {
  // The caption list is not part of this check: an index past its end still changes picture and
  // swatch, and the loop below then turns every caption off.
  if (value < 0 || value >= static_cast<int>(_middleIMG.size()) || value >= static_cast<int>(materialColors.size()))
    return;
  const auto i = static_cast<std::size_t>(value);
  _middleİmage->sprite = _middleIMG[i];
  im1->materialColor = materialColors[i];
  if (auto* catalogue = SoundManagerPlayZone::instance.tryGet()) catalogue->ColorsSay(value);
  for (std::size_t k = 0; k < colortxt.size(); ++k)
    if (auto* caption = colortxt[k].tryGet()) caption->setEnabled(k == i);
}

}  // namespace playzone
