#pragma once
// The games' way to the play-house sound catalogue. A list index the scene's
// catalogue does not hold plays nothing and ends nothing: the game's own
// step (a flash, a growth) still runs.
#include <string>
#include <vector>

#include "playhouse/savehome_audio.h"

namespace minigames {

// Calls (catalogue.*say)(i) when a catalogue lives and i lies inside its
// `list`; `caller` names the game in the catalogue's missing-catalogue line.
void sayFromHouse(const std::string& caller,
                  std::vector<playhouse::SavehomeAudio::Clip> playhouse::SavehomeAudio::*list,
                  void (playhouse::SavehomeAudio::*say)(int), int i);

}  // namespace minigames
