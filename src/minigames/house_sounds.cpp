/*
 * Calls `say` through its member pointer only after `i` passes the bounds of `list`, so both must
 * refer to the same clips.
 */
#include "minigames/house_sounds.h"

namespace minigames {

void sayFromHouse(const std::string& caller,
                  std::vector<playhouse::SavehomeAudio::Clip> playhouse::SavehomeAudio::*list,
                  void (playhouse::SavehomeAudio::*say)(int), int i) {
  playhouse::SavehomeAudio* house = playhouse::houseSounds(caller);
  if (!house) return;
  const auto& clips = house->*list;
  if (i < 0 || i >= static_cast<int>(clips.size())) return;
  (house->*say)(i);
}

}  // namespace minigames
