#pragma once
// The match countdown and its reward break. The count runs down on screen;
// at zero the object's own button lights up with particles, and pressing it
// (StartCountDown) shows the children's screen with its video for 8 s, plays
// the win sound and restarts the count at 20.
//
// A first `time` of zero or less makes the button ready at once (the count
// would otherwise never run and the reward never come).
#include "engine/ui/button.h"
#include "engine/core/component.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/reflect.h"
#include "engine/time/routine.h"
#include "engine/ui/text.h"
#include "minigames/audio_manager.h"

namespace minigames {

class CountDown : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<CountDown>& c) {
    using C = CountDown;
    c.field("time", &C::time)
        .field("ChildrenScreen", &C::ChildrenScreen)
        .field("Videoplayer", &C::Videoplayer)
        .field("countText", &C::countText)
        .field("_particle", &C::_particle)
        .field("audiomanager", &C::audiomanager)
        .op("StartCountDown", &C::StartCountDown);
  }

  static constexpr float kBreakSeconds = 8;
  static constexpr float kNextCount = 20;

  float time = 0;  // seconds left
  engine::Ref<engine::SceneObject> ChildrenScreen;
  engine::Ref<engine::SceneObject> Videoplayer;
  engine::Ref<engine::Text> countText;
  engine::Ref<engine::ParticleEffect> _particle;
  engine::Ref<AudioManager> audiomanager;

  void start() override;
  void update() override;

  // Starts the break; a call while a break runs is ignored, so it runs once.
  void StartCountDown();
  engine::Routine Countdown();

  // The count as shown: the nearest whole number, halves away from zero; a
  // time at or below zero shows "0" (never "-0").
  static std::string format(float seconds);

 private:
  void becomeReady();
  void setButton(bool on);
  void showBreak(bool on);
  void show();

  engine::Ref<engine::Button> button_;
  engine::RoutineId break_{};
};

}  // namespace minigames
