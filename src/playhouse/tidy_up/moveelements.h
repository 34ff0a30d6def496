#pragma once
// A litter item of the trash-sorting game. Dragged and let go within 1.0 of
// the bin, it is thrown: the throw sound and particles play and the item's
// picture fades out; 1 s later the next item is shown, at 1.2 s it fades in
// and the old object is hidden. Which objects is read from the lists at the
// thrown count (TrashindexMAnager.trashindex), read again at every step.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/reflect.h"
#include "engine/render/sprite_display.h"
#include "playhouse/tidy_up/trashindex_m_anager.h"

namespace playhouse {

class moveelements : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<moveelements>& c) {
    c.field("trashbin", &moveelements::trashbin)
        .field("removeOBJ", &moveelements::removeOBJ)
        .field("setactiveTrueObj", &moveelements::setactiveTrueObj)
        .field("newFadeinOBJ", &moveelements::newFadeinOBJ)
        .field("setactiveFalseObj", &moveelements::setactiveFalseObj)
        .field("trashindex", &moveelements::trashindex)
        .field("trashnameParticle", &moveelements::trashnameParticle);
  }

  engine::Ref<engine::SceneObject> trashbin;
  // Entry n fades out when the n-th item (from 0) is thrown.
  std::vector<engine::Ref<engine::SpriteDisplay>> removeOBJ;
  // Entry n + 1 is shown after the n-th throw.
  std::vector<engine::Ref<engine::SceneObject>> setactiveTrueObj;
  // Entry n + 1 fades in after the n-th throw.
  std::vector<engine::Ref<engine::SpriteDisplay>> newFadeinOBJ;
  // Entry n is hidden after the n-th throw.
  std::vector<engine::Ref<engine::SceneObject>> setactiveFalseObj;
  engine::Ref<TrashindexMAnager> trashindex;
  engine::Ref<engine::ParticleEffect> trashnameParticle;

  void start() override;
  void onPointerDrag() override;
  void onPointerRelease() override;
  void update() override;

 private:
  engine::Routine afterTrash();

  bool istrash = false;
};

}  // namespace playhouse
