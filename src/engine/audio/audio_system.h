#pragma once
// What plays: the headless model of every audio source's voices. Tests read
// the record of plays and the voices sounding now; the desktop mixer
// implements AudioListener and follows the same voices.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/core/ref.h"

namespace engine {

struct FrameContext;
class AudioSource;

// Volume range of sources and voices: larger values count as 1, smaller and NaN as 0.
inline float clampVolume(float v) { return v >= 0 ? (v <= 1 ? v : 1) : 0; }
// Seconds of a clip: its stated length, else what its samples hold.
float clipLength(const AudioClip& clip);

// One sounding clip: a source's main voice or one of its one-shots.
struct Voice {
  std::uint64_t id = 0;
  Ref<AudioSource> source;
  std::shared_ptr<AudioClip> clip;
  bool oneShot = false;
  float volumeScale = 1;
  double position = 0;  // seconds into the clip
  double startTime = 0;  // game time of the play
  std::uint64_t startFrame = 0;
  float reportedVolume = -1;
  float reportedPitch = 1;
};

// One play request that sounded, as the record keeps it.
struct AudioPlay {
  std::string source;  // object path of the source
  std::string clip;
  bool oneShot = false;
  float volume = 0;  // source volume x scale, clamped; 0 for a muted source
  double time = 0;   // game time
};

// The desktop mixer; every call happens on the main loop.
class AudioListener {
 public:
  virtual ~AudioListener() = default;
  virtual void played(const AudioPlay& /*play*/) {}
  virtual void voiceStarted(const Voice& /*voice*/, float /*volume*/, float /*pitch*/, bool /*loop*/) {}
  virtual void voiceStopped(std::uint64_t /*voiceId*/) {}
  virtual void voiceVolumeChanged(std::uint64_t /*voiceId*/, float /*volume*/) {}
  virtual void voicePitchChanged(std::uint64_t /*voiceId*/, float /*pitch*/) {}
};

class AudioSystem {
 public:
  explicit AudioSystem(FrameContext& frame) : frame_(frame) {}
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Once per frame: voices advance by this frame's time (times their
  // source's pitch; nothing moves while the application is paused), those
  // past their clip's end stop, and listeners hear of volume and pitch changes.
  void update();

  // Called by AudioSource. A main voice replaces the source's previous one.
  void start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool oneShot, float volumeScale);
  void stopSource(const AudioSource& source);
  const Voice* mainVoice(const AudioSource& source) const;

  // Every play since the last clearPlays, in order.
  const std::vector<AudioPlay>& plays() const { return plays_; }
  std::vector<AudioPlay> playsOf(const std::string& clipName) const;
  void clearPlays() { plays_.clear(); }

  // Voices sounding now, in the order they started.
  std::vector<const Voice*> sounding() const;
  int soundingCount(const std::string& clipName) const;
  // What a voice is heard at now: 0 when muted (globally or at its source).
  float audibleVolume(const Voice& voice) const;

  // Silences every voice (the desktop --mute); the record of plays is unchanged.
  void setMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }

  void addListener(AudioListener* listener);
  void removeListener(AudioListener* listener);

 private:
  void stopMain(const AudioSource& source);
  void finish(std::size_t index);
  void notifyChanges(Voice& voice);

  FrameContext& frame_;
  std::vector<std::unique_ptr<Voice>> voices_;
  std::vector<AudioPlay> plays_;
  std::vector<AudioListener*> listeners_;
  std::uint64_t nextVoice_ = 1;
  bool muted_ = false;
};

}  // namespace engine
