/*
 * Uses the number in the pressed object's name for both the spoken letter and the growth.
 */
#include "minigames/letters/alphabet_sound_manager.h"

#include "minigames/house_sounds.h"
#include "minigames/whole_number.h"

namespace minigames {

void AlphabetSoundManager::SayAlphabet(int i) {
  sayFromHouse("AlphabetSoundManager", &playhouse::SavehomeAudio::AlphabetSaying,
               &playhouse::SavehomeAudio::AlphabetSay, i);
}

void AlphabetSoundManager::onPointerPress() {
  int n = 0;
  if (!parseWholeNumber(object().name(), n)) return;
  SayAlphabet(n);
  // The catalogue's range check covers only the sound; n arrives here as parsed.
  _scalemanager->Changescale(n);
}

}  // namespace minigames
