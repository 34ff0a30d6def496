#pragma once
// The host window's state that game components may change: the busy indicator
// and full-screen mode. The desktop program reads it every frame and draws;
// tests read the same state and the list of calls.
#include <string>
#include <vector>

namespace platform {

enum class BusyStyle { Small, Large };

class Display {
 public:
  void setBusyIndicatorStyle(BusyStyle style);
  void startBusyIndicator();
  // The desktop program stops it once the requested scene has loaded.
  void stopBusyIndicator();
  void setFullScreen(bool on);

  bool busy() const { return busy_; }
  BusyStyle busyStyle() const { return style_; }
  bool fullScreen() const { return fullScreen_; }
  // "busy style large", "busy start", "busy stop", "full screen off", ...
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  bool busy_ = false;
  BusyStyle style_ = BusyStyle::Small;
  bool fullScreen_ = false;
  std::vector<std::string> calls_;
};

}  // namespace platform
