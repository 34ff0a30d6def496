/*
 * Plays the audio system's voices on SDL2_mixer channels. voiceStarted has the clip converted to
 * the device's format, or takes it from chunks_, starts it on a free channel and records the
 * pairing both ways: channelOf_ from voice to channel, owner_ from channel to voice, with 0 for
 * nobody. SDL2_mixer frees a channel by itself when a sound ends, so the other methods check
 * owner_ before they touch one. Until open succeeds no sound is played.
 */
#include "sdl/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace sdl {

namespace {
// Rounds to the mixer's whole steps from 0 to 128: 0.5 becomes 64.
int mixVolume(float v) { return static_cast<int>(std::lround(engine::clampVolume(v) * MIX_MAX_VOLUME)); }
// Chunks are kept per clip and per pitch in hundredths.
int pitchKey(float pitch) { return static_cast<int>(std::lround(pitch * 100)); }
}  // namespace

AudioMixer::~AudioMixer() { close(); }

bool AudioMixer::open() {
  if (open_) return true;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    engine::log(std::string("No sound: ") + Mix_GetError());
    return false;
  }
  int channels = 0;
  // The device may differ from what was asked for, and convert needs the form it really has.
  Mix_QuerySpec(&frequency_, &format_, &channels);
  deviceChannels_ = channels;
  Mix_AllocateChannels(kChannels);
  open_ = true;
  return true;
}

void AudioMixer::close() {
  if (!open_) return;
  // Channels stop before the chunks are freed, because the mixer reads a chunk's memory while it
  // plays.
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  chunks_.clear();
  channelOf_.clear();
  heard_.clear();
  std::fill(owner_.begin(), owner_.end(), 0);
  open_ = false;
}

// Fills `out` in place; a failure leaves usable false. A clip at 22050 Hz and pitch 2 counts as
// 44100 Hz, so on a 44100 Hz device it lasts half as long.
void AudioMixer::convert(const engine::AudioClip& clip, float pitch, Chunk& out) const {
  // Playing a clip at pitch p is converting it as if it had been recorded at p times its rate.
  const int sourceRate = std::max(1, static_cast<int>(std::lround(static_cast<float>(clip.sampleRate) * pitch)));
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), sourceRate, format_,
                        static_cast<Uint8>(deviceChannels_), frequency_) < 0) {
    engine::log("Sound '" + clip.name + "' cannot be played: " + SDL_GetError());
    return;
  }
  const std::size_t bytes = clip.samples.size() * sizeof(std::int16_t);
  // SDL converts within the same buffer, so it needs room for the largest stage, len_mult times
  // the source.
  out.data.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(out.data.data(), clip.samples.data(), bytes);
  cvt.buf = out.data.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    engine::log("Sound '" + clip.name + "' cannot be played: " + SDL_GetError());
    return;
  }
  out.data.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  // Zero tells the mixer that it does not own the samples; out.data does, and must stay unchanged
  // while the chunk plays.
  out.chunk.allocated = 0;
  out.chunk.abuf = out.data.data();
  out.chunk.alen = static_cast<Uint32>(out.data.size());
  out.chunk.volume = MIX_MAX_VOLUME;
  out.usable = out.chunk.alen > 0;
}

AudioMixer::Chunk* AudioMixer::chunkFor(const std::shared_ptr<engine::AudioClip>& clip, float pitch) {
  auto key = std::make_pair(clip.get(), pitchKey(pitch));
  auto it = chunks_.find(key);
  if (it != chunks_.end() && it->second->clip.expired()) {
    dropUnusedChunks();
    it = chunks_.find(key);
  }
  if (it == chunks_.end()) {
    // An unusable chunk is stored too, so a clip that failed is not converted and logged again at
    // each play. Pitches that round to the same hundredth share a chunk: 1.226 and 1.234 both use
    // 123.
    auto c = std::make_unique<Chunk>();
    c->clip = clip;
    convert(*clip, pitch, *c);
    it = chunks_.emplace(key, std::move(c)).first;
  }
  return it->second->usable ? it->second.get() : nullptr;
}

// An entry goes only when its clip is gone and no channel is playing it. Mix_Playing is asked
// first because Mix_GetChunk can still name the chunk of a finished channel.
void AudioMixer::dropUnusedChunks() {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    bool playing = false;
    for (int ch = 0; ch < kChannels && !playing; ++ch)
      playing = Mix_Playing(ch) && Mix_GetChunk(ch) == &it->second->chunk;
    if (it->second->clip.expired() && !playing)
      it = chunks_.erase(it);
    else
      ++it;
  }
}

void AudioMixer::voiceStarted(const engine::Voice& voice, float volume, float pitch, bool loop) {
  // Written as a negation so that a NaN pitch is refused along with zero and negative ones.
  if (!open_ || !voice.clip || !(pitch > 0.01f)) return;
  // A scene's clips are read when they first sound, not when it loads.
  if (!engine::readSamples(*voice.clip) || voice.clip->samples.empty()) return;
  Chunk* c = chunkFor(voice.clip, std::min(pitch, 4.f));
  if (!c) return;
  int ch = Mix_PlayChannel(-1, &c->chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) {
    engine::log("Sound '" + voice.clip->name + "' skipped: all " + std::to_string(kChannels) + " channels are busy");
    return;
  }
  // The channel may have ended a voice the model still counts as sounding.
  if (std::uint64_t ended = owner_[static_cast<std::size_t>(ch)]) {
    // Nothing reports the end of a one-shot here, so its entries stay until its channel is used
    // again, the model stops it or the mixer closes.
    channelOf_.erase(ended);
    heard_.erase(ended);
  }
  owner_[static_cast<std::size_t>(ch)] = voice.id;
  channelOf_[voice.id] = ch;
  // Must come before Mix_Volume, as channelVolumeFor looks up the kind here. The volume is set at
  // each start because a channel keeps the one from its previous sound.
  heard_[voice.id] = {screens::soundKindOf(voice.clip->name), volume};
  Mix_Volume(ch, channelVolumeFor(voice.id, volume));
}

// Game volume 0.5 with a grown-up factor of 0.5 gives 0.25, mixer volume 32. An unrecorded voice
// gets factor 1.
int AudioMixer::channelVolumeFor(std::uint64_t voiceId, float volume) const {
  auto it = heard_.find(voiceId);
  const float factor = it == heard_.end() ? 1.f : grownUp_.factor(it->second.kind);
  return mixVolume(engine::clampVolume(volume) * factor);
}

void AudioMixer::setGrownUpVolumes(const screens::GrownUpValues& values) {
  grownUp_ = values;
  // Starts from the game's own volume in heard_, not the channel's present one, so repeated
  // changes do not pile up.
  for (const auto& [voiceId, ch] : channelOf_) {
    auto it = heard_.find(voiceId);
    if (open_ && it != heard_.end() && owner_[static_cast<std::size_t>(ch)] == voiceId)
      Mix_Volume(ch, channelVolumeFor(voiceId, it->second.volume));
  }
}

void AudioMixer::voiceStopped(std::uint64_t voiceId) {
  auto it = channelOf_.find(voiceId);
  if (it == channelOf_.end()) return;
  const int ch = it->second;
  channelOf_.erase(it);
  heard_.erase(voiceId);
  // A channel that now belongs to another voice must not be halted.
  if (owner_[static_cast<std::size_t>(ch)] != voiceId) return;
  owner_[static_cast<std::size_t>(ch)] = 0;
  if (open_) Mix_HaltChannel(ch);
}

void AudioMixer::voiceVolumeChanged(std::uint64_t voiceId, float volume) {
  auto it = channelOf_.find(voiceId);
  // Remembered so that a later change of the grown-ups' volumes starts from the new value.
  if (auto h = heard_.find(voiceId); h != heard_.end()) h->second.volume = volume;
  if (it != channelOf_.end() && open_ && owner_[static_cast<std::size_t>(it->second)] == voiceId)
    Mix_Volume(it->second, channelVolumeFor(voiceId, volume));
}

void AudioMixer::setPaused(bool paused) {
  if (!open_) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

int AudioMixer::playingChannels() const { return open_ ? Mix_Playing(-1) : 0; }

int AudioMixer::channelVolume(std::uint64_t voiceId) const {
  auto it = channelOf_.find(voiceId);
  if (!open_ || it == channelOf_.end() || owner_[static_cast<std::size_t>(it->second)] != voiceId) return -1;
  // Passing -1 reads the volume without changing it.
  return Mix_Volume(it->second, -1);
}

}  // namespace sdl
