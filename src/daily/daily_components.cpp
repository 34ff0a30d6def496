#include "daily/daily_components.h"

#include "daily/duration.h"
#include "daily/video_player_controller.h"
#include "engine/reflect.h"

namespace daily {

void registerDailyComponents(engine::Registry& r) {
  r.add<VideoPlayerController>("VideoPlayerController");
  r.add<Duration>("Duration");
}

}  // namespace daily
