/*
 * Takes the pending station on start, which also clears it, so a later load without a new request
 * opens nothing.
 */
#include "app/reopen_station.h"

#include "app/play_again.h"
#include "engine/core/log.h"

namespace app {

void ReopenStation::start() {
  const int n = PlayAgain::takePendingStation();
  if (n == 0) return;
  // With three buttons, station 3 reads stations[2], while 4 is logged and dropped.
  if (n < 0 || static_cast<std::size_t>(n) > stations.size() || !stations[static_cast<std::size_t>(n - 1)]) {
    engine::log("ReopenStation on '" + object().path() + "': no station " + std::to_string(n));
    return;
  }
  stations[static_cast<std::size_t>(n - 1)]->onClick.invoke();
}

}  // namespace app
