/*
 * Plays the Play Zone's clips through one audio source. The public operations each pick a single
 * clip or a list and hand it to playOne or playAt, and playAt ends in playOne, so the checks for a
 * missing source or clip sit in one place. The source is looked up in start, while the shared
 * instance is already set in awake.
 */
#include "playzone/hub/sound_manager_play_zone.h"

namespace playzone {

void SoundManagerPlayZone::awake() {
  // A catalogue left over from an unloaded scene reads as empty, so the
  // catalogue of a reloaded scene takes its place; a second live one does not.
  if (!instance) instance = this;
}

void SoundManagerPlayZone::start() { audiosource = getComponent<engine::AudioSource>(); }

void SoundManagerPlayZone::playOne(const Clip& clip) {
  auto* source = audiosource.tryGet();
  if (!source || !clip) return;
  source->playOneShot(clip, 1);
}

// An index outside the list is silently ignored: with 3 clips, 0 to 2 play, while -1 and 3 do
// nothing.
void SoundManagerPlayZone::playAt(const std::vector<Clip>& clips, int i) {
  if (i < 0 || i >= static_cast<int>(clips.size())) return;
  playOne(clips[static_cast<std::size_t>(i)]);
}

void SoundManagerPlayZone::SuccessSoundFX() { playOne(SuccessSound); }
void SoundManagerPlayZone::AlphabetSay(int i) { playAt(AlphabetSaying, i); }
void SoundManagerPlayZone::AlphabetPlayingSong() { playOne(AlphabetPlaySong); }
void SoundManagerPlayZone::AlphabetPhonetics(int i) { playAt(AlphabetPhonetic, i); }
void SoundManagerPlayZone::NumberSay(int i) { playAt(NumbersSaying, i); }
void SoundManagerPlayZone::NumberPlayingSong() { playOne(NumberPlaySong); }
// Reads NumbersSayingThird, whereas NumberSay reads NumbersSaying; the two names differ by one
// letter.
void SoundManagerPlayZone::NumbersSay(int i) { playAt(NumbersSayingThird, i); }
void SoundManagerPlayZone::Drag() { playOne(drag); }
void SoundManagerPlayZone::Drop() { playOne(drop); }
void SoundManagerPlayZone::KidsCheering() { playOne(kidsCheering); }
void SoundManagerPlayZone::ColorsSay(int i) { playAt(ColorsSaying, i); }
void SoundManagerPlayZone::PairCorrectSay() { playOne(PairCorrect); }
void SoundManagerPlayZone::ShapeSay(int i) { playAt(_shapeSay, i); }
void SoundManagerPlayZone::PairShapeCorrectSay() { playOne(ShapePairCorrect); }
void SoundManagerPlayZone::ShapeWords(int i) { playAt(_shapeWordsSay, i); }
void SoundManagerPlayZone::AnimalSay(int i) { playAt(_animalSay, i); }
void SoundManagerPlayZone::AnimalSoundSay(int i) { playAt(_animalSoundSay, i); }

}  // namespace playzone
