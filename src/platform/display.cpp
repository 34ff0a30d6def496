#include "platform/display.h"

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

}  // namespace platform
