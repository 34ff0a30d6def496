/*
 * The count runs in update and the break in a coroutine, and `time` links the two. At or below
 * zero update stands still with the button ready, until the coroutine's last steps set a new count
 * and update picks it up in a later frame.
 */
#include "minigames/count_down.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace minigames {

std::string CountDown::format(float seconds) {
  // 2.5 shows "3", and 0.4 already shows "0" although the count has not ended yet.
  return std::to_string(seconds <= 0 ? 0L : std::lround(seconds));
}

void CountDown::start() {
  button_ = getComponent<engine::Button>();
  if (!button_) engine::log("CountDown on '" + object().path() + "': no Button on the object; nothing to light up");
  setButton(false);
  showBreak(false);
  if (auto* p = _particle.tryGet()) p->emissionEnabled = false;
  // update returns at once for such a time, so the ready state has to be entered here, after the
  // lines above have switched everything off.
  if (time <= 0) {
    show();
    becomeReady();
  }
}

void CountDown::update() {
  // Keeps becomeReady to the single frame in which the count crosses zero.
  if (time <= 0) return;
  time -= runtime().time().deltaTime;
  show();
  if (time <= 0) becomeReady();
}

void CountDown::StartCountDown() {
  if (routineRunning(break_)) {
    engine::log("CountDown on '" + object().path() + "': StartCountDown during the break; one break runs");
    return;
  }
  break_ = startRoutine(Countdown());
}

engine::Routine CountDown::Countdown() {
  if (auto* p = _particle.tryGet()) {
    p->emissionEnabled = false;
    p->stop();
  }
  setButton(false);
  showBreak(true);
  if (auto* sounds = audiomanager.tryGet())
    sounds->WinGame();
  else
    engine::log("CountDown on '" + object().path() + "': no AudioManager in 'audiomanager'; the win sound is skipped");
  co_await engine::wait(kBreakSeconds);
  // Set after the wait, because update would otherwise count the new time down during the break.
  time = kNextCount;
  showBreak(false);
}

void CountDown::becomeReady() {
  setButton(true);
  if (auto* p = _particle.tryGet()) {
    p->play();
    p->emissionEnabled = true;
  }
}

void CountDown::setButton(bool on) {
  if (auto* b = button_.tryGet()) b->setEnabled(on);
}

void CountDown::showBreak(bool on) {
  if (auto* screen = ChildrenScreen.tryGet()) screen->setActive(on);
  if (auto* video = Videoplayer.tryGet()) video->setActive(on);
}

void CountDown::show() {
  if (auto* text = countText.tryGet()) text->text = format(time);
}

}  // namespace minigames
