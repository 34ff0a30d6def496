/*
 * Each setter overwrites one field and then appends a line to calls_, so the fields hold only the
 * latest values while the list keeps every request in order, repeated ones too.
 */
#include "platform/display.h"

#include <string>

namespace platform {

void Display::setBusyIndicatorStyle(BusyStyle style) {
  style_ = style;
  calls_.push_back(style == BusyStyle::Large ? "busy style large" : "busy style small");
}

void Display::startBusyIndicator() {
  busy_ = true;
  calls_.push_back("busy start");
}

void Display::stopBusyIndicator() {
  busy_ = false;
  calls_.push_back("busy stop");
}

void Display::setFullScreen(bool on) {
  fullScreen_ = on;
  calls_.push_back(on ? "full screen on" : "full screen off");
}

void Display::setTargetFrameRate(int fps) {
  targetFrameRate_ = fps;
  calls_.push_back("target frame rate " + std::to_string(fps));
}

void Display::setOrientation(ScreenOrientation orientation) {
  static constexpr const char* kNames[] = {"any", "portrait", "landscape left", "landscape right"};
  orientation_ = orientation;
  // The enum value is the index, so kNames must keep the order of ScreenOrientation: LandscapeLeft
  // is 2 and logs "orientation landscape left".
  calls_.push_back(std::string("orientation ") + kNames[static_cast<int>(orientation)]);
}

}  // namespace platform
