#pragma once
// A loading screen: the slider fills at Speed units per second; once it is
// past 0.99 the panel hides and the scene's audio starts.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/slider.h"

namespace app {

class LoadinScene : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<LoadinScene>& c) {
    c.field("Loadscene", &LoadinScene::Loadscene)
        .field("slider", &LoadinScene::slider)
        .field("Speed", &LoadinScene::Speed)
        .field("_audio", &LoadinScene::_audio)
        .field("audio2", &LoadinScene::audio2);
  }

  engine::Ref<engine::SceneObject> Loadscene;
  engine::Ref<engine::Slider> slider;
  float Speed = 0;
  engine::Ref<engine::AudioSource> _audio;
  engine::Ref<engine::AudioSource> audio2;

  void awake() override;
  void start() override;

  engine::Routine LoadSceneOff(float value);
};

}  // namespace app
