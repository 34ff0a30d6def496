#pragma once
// One frame of the program on an SDL platform, whatever runs its main loop:
// the overlays and the grown-ups' panel follow what the last frame left, the
// window's events reach them and the game, what the grown-ups changed reaches
// the sound and the window, the letterbox is fitted, then one runtime frame
// as long as the time since the previous one.
#include "engine/core/runtime.h"
#include "screens/grown_up_panel.h"
#include "screens/overlays.h"
#include "sdl/sdl_platform.h"

namespace sdl {

class ProgramFrame {
 public:
  ProgramFrame(SdlPlatform& platform, engine::Runtime& rt, screens::GrownUpPanel& panel, bool userFullScreen,
               bool kiosk);
  ~ProgramFrame();
  ProgramFrame(const ProgramFrame&) = delete;
  ProgramFrame& operator=(const ProgramFrame&) = delete;

  // A small "no sound" sign while there is no sound device.
  void showNoSound(bool on) { overlays_.setNoSound(on); }
  // The runtime's screen is the letterbox of the window as it is now.
  void fitScreen();
  // False once the program should end.
  bool step();

 private:
  void followGrownUps();
  void followLinkFailures();
  static constexpr double kLinkNoticeSeconds = 6;
  int linkFailures_ = 0;
  void startOver();

  SdlPlatform& platform_;
  engine::Runtime& rt_;
  screens::GrownUpPanel& panel_;
  bool resting_ = false;
  screens::Overlays overlays_;
  bool wantFull_;
};

}  // namespace sdl
