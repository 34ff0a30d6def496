#pragma once
// Plays one clip from its beginning at every press anywhere on the screen and
// counts down the seconds of it still to play. While `wait` is at or below
// zero it logs "sound is end" every frame, from the very first frame on.
#include <memory>

#include "engine/storage/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace minigames {

class ClipIfFinished : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ClipIfFinished>& c) {
    using C = ClipIfFinished;
    c.field("sound", &C::sound).field("wait", &C::wait).field("check", &C::check);
  }

  std::shared_ptr<engine::AudioClip> sound;
  float wait = 0;      // seconds of the clip still to play
  bool check = false;  // true while the clip counts as playing

  void start() override;
  void update() override;

 private:
  // Restarts the clip; false (after one log line) when there is no source or no clip.
  bool restart();

  engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace minigames
