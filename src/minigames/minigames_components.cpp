#include "minigames/minigames_components.h"

#include "engine/reflect.h"
#include "minigames/audio_manager.h"
#include "minigames/clip_if_finished.h"
#include "minigames/count_down.h"

namespace minigames {

void registerMinigamesComponents(engine::Registry& r) {
  r.add<AudioManager>("AudioManager");
  r.add<ClipIfFinished>("ClipIfFinished");
  r.add<CountDown>("CountDown");
}

}  // namespace minigames
