/*
 * Runs the colour pair game on a row defined here, and answers a completed pair with praise and a
 * pick count set back to 0.
 */
#include "playzone/pair_colors.h"

#include "engine/log.h"

namespace playzone {

namespace {
const PairRow kRow{
    .speak = &SoundManagerPlayZone::ColorsSay,
    .armingDelay = 0.5,
    .disarmingDelay = 0.5,
    .logsFirstRowPicks = true,
};
}  // namespace

PairColors::PairColors() : PairGame(kRow) {}

void PairColors::SoundIfcorrect() { engine::log("Correct"); }

void PairColors::pairCompleted(engine::Button&) {
  if (auto* catalogue = SoundManagerPlayZone::instance.tryGet()) catalogue->PairCorrectSay();
  Saysound = 0;
}

}  // namespace playzone
