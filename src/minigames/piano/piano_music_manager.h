#pragma once
// A song button of the piano ("17i", "18i" or "19i"): plays its melody from
// the start and stops the other two.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace minigames {

class PianoMusicManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<PianoMusicManager>& c) {
    c.field("_audiosource1", &PianoMusicManager::_audiosource1)
        .field("_audiosource2", &PianoMusicManager::_audiosource2)
        .field("_audiosource3", &PianoMusicManager::_audiosource3)
        .op("audiosourcePlay", &PianoMusicManager::audiosourcePlay);
  }

  engine::Ref<engine::AudioSource> _audiosource1, _audiosource2, _audiosource3;

  // By the button's object name; any other name does nothing.
  void audiosourcePlay();

  void onPointerPress() override;
};

}  // namespace minigames
