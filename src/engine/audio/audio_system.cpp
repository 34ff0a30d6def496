/*
 * Keeps the list of sounding voices, moves them forward once a frame and tells listeners what
 * changed. start adds a voice and a play record, update advances voices and ends those past their
 * clip, and finish is the one place where a voice is removed and its end announced. Listeners are
 * called from a copy of the list, so a callback may add or remove listeners.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/frame_context.h"

namespace engine {

namespace {
// Summed frame times can land just short of the clip's length; the slack ends the voice on that
// frame instead of one later.
constexpr double kEndSlack = 1e-6;

// A negative pitch plays forward at the same speed. A voice whose source is gone gets 0.
float sourcePitch(const Voice& v) {
  const AudioSource* s = v.source.tryGet();
  return s ? std::fabs(s->pitch) : 0.f;
}
}  // namespace

// Missing channel or rate values count as 1, which avoids a division by zero.
float clipLength(const AudioClip& clip) {
  if (clip.length > 0) return clip.length;
  const int channels = std::max(1, clip.channels);
  const int rate = std::max(1, clip.sampleRate);
  return static_cast<float>(clip.samples.size() / static_cast<std::size_t>(channels)) / static_cast<float>(rate);
}

AudioSystem::~AudioSystem() = default;

float AudioSystem::audibleVolume(const Voice& voice) const {
  const AudioSource* s = voice.source.tryGet();
  if (!s || muted_ || s->mute) return 0;
  return clampVolume(s->volume() * voice.volumeScale);
}

// The clip must not be null, as its name is read here. The old main voice goes first, because
// stopMain would otherwise match the new one too.
void AudioSystem::start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool oneShot,
                        float volumeScale) {
  if (!oneShot) stopMain(source);
  auto v = std::make_unique<Voice>();
  v->id = nextVoice_++;
  v->source = Ref<AudioSource>(&source);
  v->clip = clip;
  v->oneShot = oneShot;
  v->volumeScale = volumeScale;
  v->startTime = frame_.time.time;
  v->startFrame = frame_.time.frameCount;
  // Noted as already reported, since voiceStarted passes these values on; notifyChanges then
  // speaks only of later changes.
  v->reportedVolume = audibleVolume(*v);
  v->reportedPitch = sourcePitch(*v);

  // The record reflects the source's own mute but not the global one.
  AudioPlay play{source.object().path(), clip->name, oneShot,
                 source.mute ? 0.f : clampVolume(source.volume() * volumeScale), frame_.time.time};
  plays_.push_back(play);
  // The voice lives on the heap, so this reference survives the move of its pointer into the list
  // and any later growth of the list.
  const Voice& voice = *v;
  voices_.push_back(std::move(v));
  for (auto* l : std::vector(listeners_)) {
    l->played(play);
    l->voiceStarted(voice, voice.reportedVolume, voice.reportedPitch, !oneShot && source.loop);
  }
}

void AudioSystem::stopMain(const AudioSource& source) {
  // Walks from the back because finish erases at i, which shifts only the entries already visited.
  for (std::size_t i = voices_.size(); i-- > 0;)
    if (!voices_[i]->oneShot && voices_[i]->source.raw() == &source) finish(i);
}

void AudioSystem::stopSource(const AudioSource& source) {
  for (std::size_t i = voices_.size(); i-- > 0;)
    if (voices_[i]->source.raw() == &source) finish(i);
}

const Voice* AudioSystem::mainVoice(const AudioSource& source) const {
  for (auto& v : voices_)
    if (!v->oneShot && v->source.raw() == &source && v->source) return v.get();
  return nullptr;
}

void AudioSystem::finish(std::size_t index) {
  // The id is copied first, as erasing destroys the voice. Listeners hear of it after the removal,
  // so a query from the callback no longer finds it.
  const std::uint64_t id = voices_[index]->id;
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
  for (auto* l : std::vector(listeners_)) l->voiceStopped(id);
}

void AudioSystem::notifyChanges(Voice& v) {
  const float volume = audibleVolume(v);
  const float pitch = sourcePitch(v);
  if (volume != v.reportedVolume) {
    v.reportedVolume = volume;
    for (auto* l : std::vector(listeners_)) l->voiceVolumeChanged(v.id, volume);
  }
  if (pitch != v.reportedPitch) {
    v.reportedPitch = pitch;
    for (auto* l : std::vector(listeners_)) l->voicePitchChanged(v.id, pitch);
  }
}

void AudioSystem::update() {
  const Time& t = frame_.time;
  // Sound keeps its own pace: the time scale does not slow it, the background stops it.
  const double dt = frame_.paused ? 0.0 : t.unscaledDeltaTime;
  for (std::size_t i = voices_.size(); i-- > 0;) {
    Voice& v = *voices_[i];
    const AudioSource* source = v.source.tryGet();
    if (!source) {
      finish(i);
      continue;
    }
    // A voice started this frame has not sounded for any of it yet.
    if (v.startFrame < t.frameCount) v.position += dt * sourcePitch(v);
    const double length = clipLength(*v.clip);
    if (v.position + kEndSlack >= length) {
      // A loop keeps its overshoot: 2.1 s in a clip of 2 s goes on from 0.1. A clip of zero length
      // ends even when looping, since fmod by 0 has no usable result.
      if (!v.oneShot && source->loop && length > 0) {
        v.position = std::fmod(v.position, length);
      } else {
        finish(i);
        continue;
      }
    }
    notifyChanges(v);
  }
}

std::vector<AudioPlay> AudioSystem::playsOf(const std::string& clipName) const {
  std::vector<AudioPlay> out;
  for (auto& p : plays_)
    if (p.clip == clipName) out.push_back(p);
  return out;
}

std::vector<const Voice*> AudioSystem::sounding() const {
  std::vector<const Voice*> out;
  for (auto& v : voices_)
    if (v->source) out.push_back(v.get());
  return out;
}

int AudioSystem::soundingCount(const std::string& clipName) const {
  int n = 0;
  for (auto& v : voices_)
    if (v->source && v->clip->name == clipName) ++n;
  return n;
}

// Null and duplicates are ignored, so a listener hears each event once. The list does not own it,
// and it must be removed before it is destroyed.
void AudioSystem::addListener(AudioListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void AudioSystem::removeListener(AudioListener* listener) { std::erase(listeners_, listener); }

}  // namespace engine
