#include "minigames/piano/piano_manager.h"

#include "engine/time/tweens.h"
#include "playhouse/list_access.h"

namespace minigames {

void PianoManager::FadeAway(int i) { startRoutine(spriteFade(i)); }

engine::Routine PianoManager::spriteFade(int i) {
  engine::SpriteDisplay* highlight = playhouse::entryOrNull(WhiteKeys, i);
  if (!highlight) co_return;
  engine::tweenFade(*highlight, 0.4f, 0.5f);
  co_await engine::wait(0.6);

  // Looked up again because the highlight may have gone during the wait.
  if (engine::SpriteDisplay* still = playhouse::entryOrNull(WhiteKeys, i)) engine::tweenFade(*still, 0.2f, 0.5f);
}

}  // namespace minigames
