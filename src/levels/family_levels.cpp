/*
 * Joins an activity to its family's ladder and the child's stored level. A LevelTrack is built
 * afresh for a call, so the level lives in the preferences and not here.
 */
#include "levels/family_levels.h"

#include <stdexcept>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace levels {

namespace {
const Ladder& ladderOf(std::string_view family) {
  if (const Ladder* l = ladder(family)) return *l;
  throw std::logic_error("no ladder for the family " + std::string(family));
}

void cheer(engine::Runtime& runtime) {
  auto clip = runtime.assets().clipToPlay(kLevelUpClip);
  // Without a clip the level still counts; there is just no sound.
  if (!clip) return;
  engine::SceneObject& o = runtime.createObject("Level Up Cheer");
  auto& source = o.addComponent<engine::AudioSource>();
  source.playOnAwake = false;
  source.playOneShot(clip);
  // The object outlasts the clip by 0.5, so a clip of length 2 is removed after 2.5.
  runtime.destroy(o, clip->length + 0.5);
}
}  // namespace

const Rung& rungFor(engine::Runtime& runtime, std::string_view family) {
  // The track is a temporary, but the rung it returns lies in the static ladder tables, so the
  // reference stays valid.
  return LevelTrack(runtime.prefs(), ladderOf(family)).rung();
}

Move endRound(engine::Component& who, std::string_view family, Outcome outcome) {
  engine::Runtime& runtime = who.runtime();
  LevelTrack track(runtime.prefs(), ladderOf(family));
  const Move move = track.roundEnded(outcome);
  if (move == Move::Stay) return move;
  engine::log("Level of " + std::string(family) + (move == Move::Up ? " up to " : " down to ") +
              std::to_string(track.level()));
  if (move == Move::Up) cheer(runtime);
  return move;
}

}  // namespace levels
