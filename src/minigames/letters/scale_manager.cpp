/*
 * Shrinks a letter at once, then regrows it in a routine that looks the list entry up again each
 * frame.
 */
#include "minigames/letters/scale_manager.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "playhouse/list_access.h"

namespace minigames {

namespace {
constexpr float kFullScale = 0.4348063f;

void setUniformScale(engine::SceneObject& o, float s) { o.transform().setLocalScale({s, s, s}); }
}  // namespace

void ScaleManager::Changescale(int i) {
  engine::SceneObject* letter = playhouse::entryOrNull(objects, i);
  if (!letter) return;
  setUniformScale(*letter, 0.1f);
  startRoutine(Scale(i));
}

engine::Routine ScaleManager::Scale(int i) {
  while (elapsedTime < waitTime) {
    // Halfway through waitTime the letter stands at half of kFullScale, about 0.217.
    if (engine::SceneObject* letter = playhouse::entryOrNull(objects, i))
      setUniformScale(*letter, kFullScale * std::clamp(elapsedTime / waitTime, 0.f, 1.f));
    elapsedTime += runtime().time().deltaTime;
    co_await engine::nextFrame();
  }
  co_await engine::wait(0.1);
  // Without this reset the loop would not run for the next letter, which would stay at 0.1.
  elapsedTime = 0;
}

}  // namespace minigames
