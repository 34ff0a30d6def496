#include "playhouse/savehome_audio.h"

#include <stdexcept>

#include "engine/core/log.h"

namespace playhouse {

void SavehomeAudio::awake() {
  // A second catalogue leaves a living first one registered, though its own start() still runs.
  if (!instance) instance = this;
}

void SavehomeAudio::start() {
  // Must come before the routine starts, because sound() reads audiosource.
  audiosource = getComponent<engine::AudioSource>();
  startRoutine(sound());
}

// The source's range is 0 to 1, so 100 is full volume.
engine::Routine SavehomeAudio::sound() {
  if (!audiosource) {
    engine::log("SavehomeAudio: no audio source on '" + object().path() + "'; the catalogue stays silent");
    co_return;
  }
  // One-shots requested during the wait are still started, but on a muted source.
  audiosource->setVolume(0);
  co_await engine::wait(5.5);
  audiosource->setVolume(100.0f);
}

void SavehomeAudio::playOne(const Clip& clip, const char* operation) {
  engine::AudioSource* source = audiosource.tryGet();
  if (!source) {
    engine::log(std::string("SavehomeAudio.") + operation + ": no audio source on '" + object().path() +
                "' (or called before start); nothing played");
    return;
  }
  source->playOneShot(clip, 1);
}

void SavehomeAudio::playAt(const std::vector<Clip>& clips, int i, const char* operation, const char* list) {
  // With 3 clips, 0 to 2 play, while -1 and 3 throw. The size is cast to int so that the
  // comparison stays signed.
  if (i < 0 || i >= static_cast<int>(clips.size()))
    throw std::out_of_range(std::string("SavehomeAudio.") + operation + "(" + std::to_string(i) + "): index outside " +
                            list + " (it holds " + std::to_string(clips.size()) + " clips)");
  playOne(clips[static_cast<std::size_t>(i)], operation);
}

void SavehomeAudio::KidsCheering() { playOne(kidsCheering, "KidsCheering"); }
void SavehomeAudio::Drag() { playOne(drag, "Drag"); }
void SavehomeAudio::Drop() { playOne(drop, "Drop"); }
// Plays dropforpuzzle, not the `drop` clip of Drop().
void SavehomeAudio::Drop2() { playOne(dropforpuzzle, "Drop2"); }
void SavehomeAudio::puzzlepass() { playOne(PuzzlePass, "puzzlepass"); }
void SavehomeAudio::trashthrow() { playOne(trashThrowN, "trashthrow"); }
void SavehomeAudio::NumbersSay(int i) { playAt(NumbersSaying, i, "NumbersSay", "NumbersSaying"); }
void SavehomeAudio::ShapeSay(int i) { playAt(ShapeSaying, i, "ShapeSay", "ShapeSaying"); }
void SavehomeAudio::AlphabetSay(int i) { playAt(AlphabetSaying, i, "AlphabetSay", "AlphabetSaying"); }
void SavehomeAudio::FindLetterSay(int i) { playAt(findLetterAlphabet, i, "FindLetterSay", "findLetterAlphabet"); }
void SavehomeAudio::BalloonPopfx() { playOne(BalloonPop, "BalloonPopfx"); }
void SavehomeAudio::pianoKeysfx(int i) { playAt(pianoKeys, i, "pianoKeysfx", "pianoKeys"); }

SavehomeAudio* houseSounds(const std::string& caller) {
  // Looked up on each call, since the registered catalogue can change with the scene; callers must
  // test the result for nullptr.
  SavehomeAudio* catalogue = SavehomeAudio::instance.tryGet();
  if (!catalogue) engine::log(caller + ": no SavehomeAudio catalogue in this scene; sound skipped");
  return catalogue;
}

}  // namespace playhouse
