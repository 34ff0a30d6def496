#pragma once
// The puck match's small sound catalogue. Each operation plays its clip once
// as a one-shot on the object's own audio source, over whatever already plays.
// A missing clip, or a call before start has looked up the source, plays
// nothing and writes one log line.
#include <memory>

#include "engine/storage/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace minigames {

class AudioManager : public engine::Component {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  static void reflect(engine::ClassBuilder<AudioManager>& c) {
    using A = AudioManager;
    c.field("puckcollision", &A::puckcollision)
        .field("goal", &A::goal)
        .field("start", &A::start_)
        .field("winGmae", &A::winGmae)
        .field("loseGame", &A::loseGame)
        .op("Goal", &A::Goal)
        .op("startsound", &A::startsound)
        .op("collisionpuck", &A::collisionpuck)
        .op("WinGame", &A::WinGame)
        .op("LoseGame", &A::LoseGame);
  }

  Clip puckcollision;
  Clip goal;
  Clip start_;  // scene key "start"; the member name would hide Component::start
  Clip winGmae;
  Clip loseGame;

  void start() override;

  void Goal();
  void startsound();
  void collisionpuck();
  void WinGame();
  void LoseGame();

 private:
  void playOnce(const Clip& clip, const char* operation, const char* field);

  engine::Ref<engine::AudioSource> audiosource;
};

}  // namespace minigames
