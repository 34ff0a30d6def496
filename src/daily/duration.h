#pragma once
// The length and the position of one cartoon as texts, the room's landscape
// orientation, and the way back to the hub.
#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"

namespace daily {

// Seconds in the "00:00" pattern: rounded to a whole number (halves away
// from zero), at least four digits, a colon before the last two; a length
// or time that is unknown, negative or not finite reads 00:00.
std::string formatSeconds(double seconds);

class Duration : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<Duration>& c) {
    c.field("videoPlayer", &Duration::videoPlayer)
        .field("durationtext", &Duration::durationtext)
        .field("Remaintime", &Duration::Remaintime)
        .op("StopVideo", &Duration::StopVideo);
  }

  engine::Ref<engine::VideoPlayer> videoPlayer;
  engine::Ref<engine::Text> durationtext;
  engine::Ref<engine::Text> Remaintime;

  void start() override;
  void update() override;

  // Back to the hub at once.
  void StopVideo();
};

}  // namespace daily
