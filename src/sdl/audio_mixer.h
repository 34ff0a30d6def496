#pragma once
// The runtime's voices on the sound card, through SDL2_mixer: every voice the
// AudioSystem starts plays on a channel of its own (one-shots mix over each
// other), follows its volume, and stops when the model stops it. Pitch is
// applied by resampling the clip when the voice starts; a pitch change while
// a voice sounds is heard from the source's next play.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/audio_system.h"
#include "screens/grown_up_settings.h"

namespace sdl {

class AudioMixer : public engine::AudioListener {
 public:
  static constexpr int kChannels = 48;

  AudioMixer() = default;
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Opens the audio device (SDL's audio subsystem must be up). False, with a
  // log line, when there is none; the game then runs silent.
  bool open();
  bool isOpen() const { return open_; }
  void close();

  void voiceStarted(const engine::Voice& voice, float volume, float pitch, bool loop) override;
  void voiceStopped(std::uint64_t voiceId) override;
  void voiceVolumeChanged(std::uint64_t voiceId, float volume) override;

  // The grown-ups' volumes for voices, music and effects (and mute), applied
  // over the game's own volumes, at once to what is sounding too.
  void setGrownUpVolumes(const screens::GrownUpValues& values);

  // The game's background: every channel holds where it is until resumed.
  void setPaused(bool paused);

  int playingChannels() const;
  // The mixer volume (0..MIX_MAX_VOLUME) of a sounding voice's channel; -1 when it has none.
  int channelVolume(std::uint64_t voiceId) const;

 private:
  struct Chunk {
    std::weak_ptr<engine::AudioClip> clip;
    std::vector<Uint8> data;
    Mix_Chunk chunk{};
    bool usable = false;
  };
  Chunk* chunkFor(const std::shared_ptr<engine::AudioClip>& clip, float pitch);
  void convert(const engine::AudioClip& clip, float pitch, Chunk& out) const;
  void dropUnusedChunks();
  int channelVolumeFor(std::uint64_t voiceId, float volume) const;

  bool open_ = false;
  int frequency_ = 0;
  Uint16 format_ = 0;
  int deviceChannels_ = 0;
  std::map<std::pair<const engine::AudioClip*, int>, std::unique_ptr<Chunk>> chunks_;
  std::unordered_map<std::uint64_t, int> channelOf_;
  struct Heard {
    screens::SoundKind kind;
    float volume;  // the game's own
  };
  std::unordered_map<std::uint64_t, Heard> heard_;
  screens::GrownUpValues grownUp_;
  std::vector<std::uint64_t> owner_ = std::vector<std::uint64_t>(kChannels, 0);
};

}  // namespace sdl
