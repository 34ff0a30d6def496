#pragma once
// The shape pair game: counts completed pairs, celebrates each with a burst
// at the button and a chime, and the tenth with a second burst at the origin.
#include "playzone/hub/menu_tween_manager.h"
#include "playzone/pairs/pair_game.h"

namespace playzone {

class PairShapes : public PairGame {
 public:
  static void reflect(engine::ClassBuilder<PairShapes>& c) {
    reflectPairGame(c);
    c.field("menuTweenManager", &PairShapes::menuTweenManager).op("SoundIfcorrect", &PairShapes::SoundIfcorrect);
  }

  PairShapes();

  // The success chime.
  void SoundIfcorrect();

  int pairsCompleted() const { return General; }

 protected:
  void pairCompleted(engine::Button& tapped) override;

 private:
  int General = 0;
  engine::Ref<MenuTweenManager> menuTweenManager;
};

}  // namespace playzone
