#include "minigames/letters/balloon_popup.h"

#include "engine/time/tweens.h"
#include "playhouse/savehome_audio.h"

namespace minigames {

void BalloonPopup::onPointerPress() { startRoutine(ballonsPopup()); }

engine::Routine BalloonPopup::ballonsPopup() {
  engine::tweenFade(*eachBalloon, 0.f, 0.1f);
  if (auto* house = playhouse::houseSounds("BalloonPopup")) house->BalloonPopfx();
  balloonpopupFX->transform().setPosition(eachBalloon->transform().position());
  balloonpopupFX->play();
  co_await engine::wait(0.1);

  balloonpopupFX->stop();
  co_await engine::wait(1.9);

  // Far above 1 and drawn clamped: the balloon is back at once.
  engine::tweenFade(*eachBalloon, 100.f, 1.f);
}

}  // namespace minigames
