/*
 * Parses the object's name into a key number and uses it for both the note and the highlight.
 */
#include "minigames/piano/piano_sound_manaer.h"

#include "minigames/house_sounds.h"
#include "minigames/whole_number.h"

namespace minigames {

void PianoSoundManaer::pianoKeys(int i) {
  sayFromHouse("PianoSoundManaer", &playhouse::SavehomeAudio::pianoKeys, &playhouse::SavehomeAudio::pianoKeysfx, i);
}

void PianoSoundManaer::onPointerPress() {
  int n = 0;
  if (!parseWholeNumber(object().name(), n)) return;
  pianoKeys(n);
  PianoManager& keys = *pianomanager;
  // Started on the manager, so the flash runs as its routine, not this key's.
  keys.startRoutine(keys.spriteFade(n));
}

}  // namespace minigames
