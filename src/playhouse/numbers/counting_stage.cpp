/*
 * Settles on one level and answers from it: the first call to level() fixes the value that awake()
 * uses to show or hide objects and count() uses to pick its number.
 */
#include "playhouse/numbers/counting_stage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "levels/family_levels.h"

namespace playhouse {

void CountingStage::awake() {
  const int at = level();
  // Goes only as far as the shorter list, so an entry without a partner keeps its active state.
  const std::size_t n = std::min(shown.size(), shownAt.size());
  for (std::size_t k = 0; k < n; ++k)
    if (engine::SceneObject* o = shown[k].tryGet()) o->setActive(shownAt[k] == at);
}

int CountingStage::level() {
  if (level_ == 0) {
    const int wanted = levels::rungFor(runtime(), kLevelFamily).level;
    // The floor of 1 leaves 0 free to mean not yet read. With three counts, a wanted 5 becomes 3.
    level_ = std::clamp(wanted, 1, std::max(1, static_cast<int>(counts.size())));
  }
  return level_;
}

int CountingStage::count() {
  const int at = level();
  return at <= static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(at - 1)] : 0;
}

bool CountingStage::onAWrongCard(engine::Vec3 point) const {
  const float half = cardSize / 2;
  for (const auto& ref : wrongCards) {
    const engine::SceneObject* card = ref.tryGet();
    if (!card || !card->activeInHierarchy()) continue;
    const engine::Vec3 c = card->transform().position();
    if (std::abs(point.x - c.x) <= half && std::abs(point.y - c.y) <= half) return true;
  }
  return false;
}

}  // namespace playhouse
