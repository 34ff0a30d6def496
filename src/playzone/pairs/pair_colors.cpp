/*
 * Praises each completed colour pair and resets the pick count, so that the next pick speaks its
 * item again.
 */
#include "playzone/pairs/pair_colors.h"

#include "engine/core/log.h"

namespace playzone {

PairColors::PairColors() : PairGame(pairRow("PairColors")) {}

void PairColors::SoundIfcorrect() { engine::log("Correct"); }

void PairColors::pairCompleted(engine::Button&) {
  if (auto* catalogue = SoundManagerPlayZone::instance.tryGet()) catalogue->PairCorrectSay();
  Saysound = 0;
}

}  // namespace playzone
