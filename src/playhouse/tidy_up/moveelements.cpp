#include "playhouse/tidy_up/moveelements.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/time/tweens.h"
#include "playhouse/list_access.h"
#include "playhouse/pointer_world.h"
#include "playhouse/savehome_audio.h"

namespace playhouse {

void moveelements::start() {
  if (trashnameParticle) trashnameParticle->stop();
}

void moveelements::onPointerDrag() {
  engine::Vec3 w = pointerWorldPoint(runtime());
  transform().setPosition({w.x, w.y, 0});
}

void moveelements::onPointerRelease() {
  if (engine::distance(trashbin->transform().position(), transform().position()) <= 1.0f) {
    istrash = true;
    trashindex->increaseNumber();
  }
}

void moveelements::update() {
  if (istrash) startRoutine(afterTrash());
}

// The last throw has no entry n + 1 to show; an entry outside a list is
// skipped without effect.
engine::Routine moveelements::afterTrash() {
  istrash = false;
  if (auto* sounds = houseSounds("moveelements")) sounds->trashthrow();
  setEnabled(false);
  if (trashnameParticle) trashnameParticle->play();
  if (auto* gone = entryOrNull(removeOBJ, TrashindexMAnager::trashindex)) engine::tweenFade(*gone, 0, 1);
  co_await engine::wait(1);
  if (auto* shown = entryOrNull(setactiveTrueObj, TrashindexMAnager::trashindex + 1)) shown->setActive(true);
  co_await engine::wait(0.2);
  // Alpha 255 draws as 1, so the item is fully visible after 2/255 s.
  if (auto* fading = entryOrNull(newFadeinOBJ, TrashindexMAnager::trashindex + 1))
    engine::tweenFade(*fading, 255, 2);
  if (auto* hidden = entryOrNull(setactiveFalseObj, TrashindexMAnager::trashindex)) hidden->setActive(false);
  co_await engine::wait(1);
  co_await engine::nextFrame();
}

}  // namespace playhouse
