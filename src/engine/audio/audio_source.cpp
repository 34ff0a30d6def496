/*
 * Gives a scene object a sound source that holds settings while the runtime's AudioSystem holds
 * the voices. Play requests are checked here and passed on; isPlaying and time ask the system for
 * the main voice, so no playing state is kept here that could go stale. Enabling may start the
 * clip, and disabling or destroying ends its voices.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

void AudioSource::reflect(ClassBuilder<AudioSource>& c) {
  c.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume_)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute)
      .op("play", &AudioSource::play)
      .op("stop", &AudioSource::stop);
}

// Clamped on reading too, because the reflected field writes volume_ without going through
// setVolume.
float AudioSource::volume() const { return clampVolume(volume_); }
void AudioSource::setVolume(float v) { volume_ = clampVolume(v); }

bool AudioSource::canPlay(const char* what) const {
  if (!isActiveAndEnabled()) {
    log("AudioSource " + object().path() + ": cannot " + what + " while disabled or inactive");
    return false;
  }
  return true;
}

void AudioSource::play() {
  if (!canPlay("play")) return;
  if (!clip) {
    log("AudioSource " + object().path() + ": play without a clip");
    return;
  }
  runtime().audio().start(*this, clip, false, 1);
}

// Has no canPlay check, since it must also work from onDisable and onDestroy.
void AudioSource::stop() { runtime().audio().stopSource(*this); }

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!canPlay("play a one-shot")) return;
  if (!oneShot) {
    log("AudioSource " + object().path() + ": one-shot without a clip");
    return;
  }
  runtime().audio().start(*this, oneShot, true, volumeScale);
}

bool AudioSource::isPlaying() const { return runtime().audio().mainVoice(*this) != nullptr; }

float AudioSource::time() const {
  const Voice* v = runtime().audio().mainVoice(*this);
  return v ? static_cast<float>(v->position) : 0.f;
}

// Runs on each enable, so a source switched off and on starts its clip again from the beginning.
void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

// A source that goes quiet takes its voices with it, one-shots included.
void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

}  // namespace engine
