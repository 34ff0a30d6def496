#include "app/guide.h"

#include "engine/core/log.h"

namespace app {

void Guide::start() {
  // A scene opened straight onto an activity (a game played again) has
  // already said that activity's instruction; the welcome would cut it off.
  if (atStart.empty() || routineRunning(saying_)) return;
  saying_ = startRoutine(sayInTurn(atStart));
}

engine::AudioSource* Guide::speaker() const {
  if (auto* s = source.tryGet()) return s;
  return getComponent<engine::AudioSource>();
}

void Guide::Say(int k) {
  Hush();
  saying_ = startRoutine(sayInTurn({k}));
}

void Guide::SayAgain() {
  if (last_ >= 0) Say(last_);
}

void Guide::Hush() {
  stopRoutine(saying_);
  if (auto* s = speaker(); s && s->isActiveAndEnabled()) s->stop();
}

engine::Routine Guide::sayInTurn(std::vector<int> order) {
  for (int k : order) {
    engine::AudioSource* s = speaker();
    if (k < 0 || static_cast<std::size_t>(k) >= clips.size() || !clips[static_cast<std::size_t>(k)] || !s) {
      engine::log("Guide on '" + object().path() + "': no instruction " + std::to_string(k));
      continue;
    }
    last_ = k;
    s->clip = clips[static_cast<std::size_t>(k)];
    s->play();
    // The next clip waits for this one to end.
    do {
      co_await engine::nextFrame();
      s = speaker();
    } while (s && s->isPlaying());
  }
}

}  // namespace app
