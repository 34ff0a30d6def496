#include "playzone/boards/counting_manager.h"

#include <array>

#include "playzone/boards/pop_tween.h"
#include "playzone/hub/sound_manager_play_zone.h"

namespace playzone {

namespace {
// Where group g (1 to 10) begins in the flat list: (g - 1) * g / 2.
constexpr std::array<int, 10> kGroupStart{0, 1, 3, 6, 10, 15, 21, 28, 36, 45};
constexpr double kCountEvery = 1;
}  // namespace

void countingManager::PlayLettersOnebyOne(int value) {
  if (value >= 1 && value <= 10) scalefactor = kGroupStart[static_cast<std::size_t>(value - 1)];
  values = value;
  for (std::size_t i = 0; i < ImagesContains.size(); ++i)
    if (auto* group = ImagesContains[i].tryGet()) group->setActive(values == static_cast<int>(i) + 1);
  // A second press adds a second repeating step; the first one to find the group counted ends both.
  invokeRepeating("ChangeScales", 0, kCountEvery);
}

void countingManager::SayNumber(int i) {
  if (auto* catalogue = SoundManagerPlayZone::instance.tryGet()) catalogue->NumberSay(i);
}

void countingManager::ChangeScales() {
  if (ChangeNumber >= values) {
    cancelInvoke();
    ChangeNumber = 0;
    return;
  }
  SayNumber(ChangeNumber);
  const int picture = ChangeNumber + scalefactor;
  if (picture >= 0 && picture < static_cast<int>(imagecontainElements.size()))
    popElement(imagecontainElements[static_cast<std::size_t>(picture)]->transform());
  ++ChangeNumber;
}

}  // namespace playzone
