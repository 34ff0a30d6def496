#pragma once
// A balloon that bursts when pressed: it vanishes with a pop and a burst of
// particles and is back 2 s later. Every press starts a pop of its own.
#include "engine/core/component.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/reflect.h"
#include "engine/render/sprite_display.h"

namespace minigames {

class BalloonPopup : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<BalloonPopup>& c) {
    c.field("eachBalloon", &BalloonPopup::eachBalloon).field("balloonpopupFX", &BalloonPopup::balloonpopupFX);
  }

  engine::Ref<engine::SpriteDisplay> eachBalloon;
  engine::Ref<engine::ParticleEffect> balloonpopupFX;

  void onPointerPress() override;

  engine::Routine ballonsPopup();
};

}  // namespace minigames
