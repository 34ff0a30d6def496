#include "minigames/piano/piano_music_manager.h"

#include "engine/core/log.h"

namespace minigames {

namespace {

using Source = engine::Ref<engine::AudioSource> PianoMusicManager::*;

// Holds pointers to members rather than sources, so the table needs no instance; `this->*` later
// picks the source of the button that was pressed.
struct Song {
  const char* button;
  Source plays;
  Source stops[2];  // in this order
  const char* log;  // nullptr: none
};

const Song kSongs[] = {
    {"17i",
     &PianoMusicManager::_audiosource1,
     {&PianoMusicManager::_audiosource2, &PianoMusicManager::_audiosource3},
     "a1"},
    {"18i",
     &PianoMusicManager::_audiosource2,
     {&PianoMusicManager::_audiosource1, &PianoMusicManager::_audiosource3},
     "a2"},
    {"19i",
     &PianoMusicManager::_audiosource3,
     {&PianoMusicManager::_audiosource2, &PianoMusicManager::_audiosource1},
     nullptr},
};

}  // namespace

void PianoMusicManager::audiosourcePlay() {
  for (const Song& song : kSongs) {
    if (object().name() != song.button) continue;
    (this->*song.plays)->play();
    for (Source stop : song.stops) (this->*stop)->stop();
    if (song.log) engine::log(song.log);
    return;
  }
}

void PianoMusicManager::onPointerPress() { audiosourcePlay(); }

}  // namespace minigames
