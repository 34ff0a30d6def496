/*
 * Sends every sound operation through playOnce(), which checks the source, then the clip, and
 * plays only when both are there. start() has to run first, as it alone fills in the source.
 */
#include "minigames/audio_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace minigames {

void AudioManager::start() { audiosource = getComponent<engine::AudioSource>(); }

// `operation` and `field` serve only the log lines.
void AudioManager::playOnce(const Clip& clip, const char* operation, const char* field) {
  engine::AudioSource* source = audiosource.tryGet();
  if (!source) {
    engine::log(std::string("AudioManager.") + operation + ": no audio source on '" + object().path() +
                "' (or called before start); nothing played");
    return;
  }
  if (!clip) {
    engine::log(std::string("AudioManager.") + operation + ": no clip in '" + field + "' on '" + object().path() +
                "'; nothing played");
    return;
  }
  source->playOneShot(clip);
}

void AudioManager::Goal() { playOnce(goal, "Goal", "goal"); }
// The text "start" is the reflected field name, so the log matches the scene key and not the
// member start_.
void AudioManager::startsound() { playOnce(start_, "startsound", "start"); }
void AudioManager::collisionpuck() { playOnce(puckcollision, "collisionpuck", "puckcollision"); }
void AudioManager::WinGame() { playOnce(winGmae, "WinGame", "winGmae"); }
void AudioManager::LoseGame() { playOnce(loseGame, "LoseGame", "loseGame"); }

}  // namespace minigames
