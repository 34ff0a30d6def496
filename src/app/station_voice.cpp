/*
 * Tracks how long the watched object has kept its x and speaks once per arrival, with spoken_
 * remembering the station already dealt with.
 */
#include "app/station_voice.h"

#include <cmath>

#include "engine/core/runtime.h"

namespace app {

int StationVoice::stationAt(float x) const {
  // Where ranges overlap, the lowest index wins.
  for (std::size_t k = 0; k < stationX.size(); ++k)
    if (std::fabs(x - stationX[k]) <= nearness) return static_cast<int>(k);
  return -1;
}

void StationVoice::start() {
  if (auto* w = watched.tryGet()) {
    lastX_ = w->transform().position().x;
    // Marking the opening station as spoken is what keeps it quiet.
    spoken_ = stationAt(lastX_);
  }
}

void StationVoice::update() {
  engine::SceneObject* w = watched.tryGet();
  if (!w) return;
  const float x = w->transform().position().x;
  // A move of 0.0001 or more restarts the count from zero.
  still_ = std::fabs(x - lastX_) < 1e-4f ? still_ + runtime().time().deltaTime : 0;
  lastX_ = x;
  const int k = stationAt(x);
  // Leaving a station's range forgets it, so coming back speaks again.
  if (k < 0) spoken_ = -1;
  if (k < 0 || k == spoken_ || still_ < stillSeconds) return;
  spoken_ = k;
  if (auto* g = guide.tryGet(); g && static_cast<std::size_t>(k) < clips.size()) g->Say(clips[static_cast<std::size_t>(k)]);
}

}  // namespace app
