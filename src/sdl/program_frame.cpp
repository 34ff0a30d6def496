#include "sdl/program_frame.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "screens/letterbox.h"

namespace sdl {

ProgramFrame::ProgramFrame(SdlPlatform& platform, engine::Runtime& rt, screens::GrownUpPanel& panel,
                           bool userFullScreen, bool kiosk)
    : platform_(platform), rt_(rt), panel_(panel), wantFull_(userFullScreen) {
  platform_.mapInput(rt_, overlays_, [this] { return panel_.quitRequested(); }, kiosk);
  platform_.drawing().setOverlays(&overlays_);
  overlays_.attach(&panel_);
}

ProgramFrame::~ProgramFrame() {
  overlays_.attach(nullptr);
  platform_.drawing().setOverlays(nullptr);
}

void ProgramFrame::fitScreen() {
  screens::Letterbox box = platform_.letterbox(screens::canvasAspect(rt_, screens::kDefaultAspect));
  platform_.drawing().setLetterbox(box);
  rt_.setScreenSize(box.width, box.height);
}

bool ProgramFrame::step() {
  // The overlays follow what the last frame left on the platform before
  // this pass's touches reach them; this frame then draws them.
  overlays_.setHomeButtons(screens::homeButtonsOf(rt_));
  overlays_.update(rt_.screenWidth(), rt_.screenHeight());
  panel_.update(rt_.screenWidth(), rt_.screenHeight(), rt_.time().realTime);
  if (!platform_.pollInput()) return false;
  if (panel_.quitConfirmed()) return false;
  followGrownUps();
  platform_.input().releaseUnderModal();
  platform_.followDisplay();
  fitScreen();
  const float dt = platform_.frameSeconds();
  rt_.frame(dt, dt);
  return true;
}

// What the grown-ups changed reaches the sound and the window; a rest
// holds every sound where it is.
void ProgramFrame::followGrownUps() {
  if (panel_.takeChanged()) {
    platform_.mixer().setGrownUpVolumes(panel_.values());
    rt_.setCalm(panel_.values().calm);
    platform_.drawing().setColourHelp(panel_.values().colourHelp);
    if (panel_.values().fullScreen != wantFull_) {
      wantFull_ = panel_.values().fullScreen;
      platform_.setFullScreen(!platform_.fullScreen());
    }
  }
  if (panel_.resting() != resting_) {
    resting_ = panel_.resting();
    platform_.mixer().setPaused(resting_);
  }
  if (panel_.takeStartOver()) startOver();
}

// The child's progress goes: counters, the room's arrangement, the play
// history; the grown-ups' settings and the log stay.
void ProgramFrame::startOver() {
  rt_.prefs().deleteAll();
  const std::filesystem::path data = rt_.config().dataFolder;
  std::error_code ec;
  for (const char* file : {"save.txt", "analytics.jsonl"}) std::filesystem::remove(data / file, ec);
  engine::log("Started over: the child's progress was deleted");
  rt_.loadScene("MenuScene");
}

}  // namespace sdl
