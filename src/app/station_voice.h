#pragma once
// Speaks a station's instruction when a panned strip comes to rest on it:
// once `watched` (the strip's camera) has stood still for `stillSeconds`
// within `nearness` of stationX[k], the guide says clips[k]. Each arrival
// speaks once; the station the strip opens on stays quiet (the scene's own
// welcome speaks there).
#include <vector>

#include "app/guide.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace app {

class StationVoice : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<StationVoice>& c) {
    c.field("guide", &StationVoice::guide)
        .field("watched", &StationVoice::watched)
        .field("stationX", &StationVoice::stationX)
        .field("clips", &StationVoice::clips)
        .field("nearness", &StationVoice::nearness)
        .field("stillSeconds", &StationVoice::stillSeconds);
  }

  engine::Ref<Guide> guide;
  engine::Ref<engine::SceneObject> watched;
  std::vector<float> stationX;
  std::vector<int> clips;
  float nearness = 0.3f;
  float stillSeconds = 0.4f;

  void start() override;
  void update() override;

 private:
  int stationAt(float x) const;
  float lastX_ = 0;
  float still_ = 0;
  int spoken_ = -1;
};

}  // namespace app
