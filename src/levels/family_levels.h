#pragma once
// What an activity calls: the rung its next round is played at, and the end
// of a round, which may move the child's level and, going up, cheers.
#include <string_view>

#include "levels/level_track.h"

namespace engine {
class Component;
class Runtime;
}  // namespace engine

namespace levels {

// The clip that cheers a level gained.
inline constexpr const char* kLevelUpClip = "fx_cheer";

// The rung of `family` for the child whose store the runtime holds. A family
// without a ladder is a programming error and throws.
const Rung& rungFor(engine::Runtime& runtime, std::string_view family);

// Counts the round `who` just finished; on a move up a cheer sounds from an
// object of its own that lives as long as the clip.
Move endRound(engine::Component& who, std::string_view family, Outcome outcome);

}  // namespace levels
