#pragma once
// The colour pair game.
#include "playzone/pairs/pair_game.h"

namespace playzone {

class PairColors : public PairGame {
 public:
  static void reflect(engine::ClassBuilder<PairColors>& c) {
    reflectPairGame(c);
    c.op("SoundIfcorrect", &PairColors::SoundIfcorrect);
  }

  PairColors();

  // Nothing calls it; it only writes "Correct".
  void SoundIfcorrect();

 protected:
  void pairCompleted(engine::Button& tapped) override;
};

}  // namespace playzone
