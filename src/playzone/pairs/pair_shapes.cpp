/*
 * Adds the score, bursts and sounds of the shape game to the shared picking rules, by way of the
 * pairCompleted hook.
 */
#include "playzone/pairs/pair_shapes.h"

#include <string>

#include "engine/core/log.h"

namespace playzone {

namespace {
constexpr int kFinalPair = 10;
}  // namespace

PairShapes::PairShapes() : PairGame(pairRow("PairShapes")) {}

void PairShapes::SoundIfcorrect() {
  if (auto* catalogue = SoundManagerPlayZone::instance.tryGet()) catalogue->SuccessSoundFX();
}

void PairShapes::pairCompleted(engine::Button& tapped) {
  ++General;
  engine::log("Value" + std::to_string(General));
  if (auto* catalogue = SoundManagerPlayZone::instance.tryGet()) catalogue->PairShapeCorrectSay();
  engine::Vec3 at = tapped.transform().position();
  menuTweenManager->PlayParticleSystems({at.x, at.y}, 0);
  SoundIfcorrect();
  Saysound = 0;
  // General only grows, so the equality holds once: the tenth pair gets both bursts, an eleventh
  // would get just its own.
  if (General == kFinalPair) menuTweenManager->PlayParticleSystems({0, 0}, 1);
}

}  // namespace playzone
