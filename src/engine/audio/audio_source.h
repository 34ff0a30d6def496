#pragma once
// A source of sound on a scene object: one main voice (its clip, restarted by
// play) and any number of one-shots mixed over it. What plays is kept by the
// runtime's AudioSystem, which tests read and the desktop mixer follows.
#include <memory>

#include "engine/storage/assets.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace engine {

class AudioSource : public Component {
 public:
  static void reflect(ClassBuilder<AudioSource>& c);

  std::shared_ptr<AudioClip> clip;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;

  // Volume from 0 to 1; larger values count as 1, smaller (and NaN) as 0.
  float volume() const;
  void setVolume(float v);

  // Plays `clip` from its start on the main voice, replacing what it played.
  // A disabled source or one without a clip plays nothing (with a log line).
  void play();
  // Ends the main voice and every one-shot of this source.
  void stop();
  // Mixes `clip` once over whatever the source plays, at volume() x volumeScale.
  void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
  // True while the main voice sounds (one-shots do not count).
  bool isPlaying() const;
  // Seconds into the main voice's clip; 0 when it does not play.
  float time() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  bool canPlay(const char* what) const;
  float volume_ = 1;
};

}  // namespace engine
