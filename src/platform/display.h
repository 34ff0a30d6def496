#pragma once
// The host window's state that game components may change: the busy indicator
// and full-screen mode. The desktop program reads it every frame and draws;
// tests read the same state and the list of calls.
#include <string>
#include <vector>

namespace platform {

enum class BusyStyle { Small, Large };
// How the screen is held; a desktop window cannot turn, so it only records the request.
enum class ScreenOrientation { Any, Portrait, LandscapeLeft, LandscapeRight };

class Display {
 public:
  void setBusyIndicatorStyle(BusyStyle style);
  void startBusyIndicator();
  // The desktop program stops it once the requested scene has loaded.
  void stopBusyIndicator();
  void setFullScreen(bool on);
  // Frames a second the desktop loop is capped at; 0 or less: no cap beyond vsync.
  void setTargetFrameRate(int fps);
  void setOrientation(ScreenOrientation orientation);

  bool busy() const { return busy_; }
  BusyStyle busyStyle() const { return style_; }
  bool fullScreen() const { return fullScreen_; }
  int targetFrameRate() const { return targetFrameRate_; }
  ScreenOrientation orientation() const { return orientation_; }
  // "busy style large", "busy start", "busy stop", "full screen off",
  // "target frame rate 60", "orientation landscape left", ...
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  bool busy_ = false;
  BusyStyle style_ = BusyStyle::Small;
  bool fullScreen_ = false;
  int targetFrameRate_ = 0;
  ScreenOrientation orientation_ = ScreenOrientation::Any;
  std::vector<std::string> calls_;
};

}  // namespace platform
