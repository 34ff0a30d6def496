#include "shell/window_loop.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "shell/desktop_platform.h"
#include "screens/grown_up_panel.h"
#include "screens/grown_up_settings.h"
#include "shell/log_file.h"
#include "screens/letterbox.h"
#include "screens/overlays.h"
#include "shell/program.h"

namespace shell {

namespace {


// One pass of the loop: the overlays, events, the letterbox of this frame, then
// one runtime frame as long as the time since the previous one. False once the
// program should end.
class Loop {
 public:
  Loop(DesktopPlatform& platform, engine::Runtime& rt, screens::GrownUpPanel& panel, bool userFullScreen, bool kiosk)
      : platform_(platform), rt_(rt), panel_(panel), wantFull_(userFullScreen) {
    platform_.mapInput(rt_, overlays_, [this] { return panel_.quitRequested(); }, kiosk);
    platform_.drawing().setOverlays(&overlays_);
    overlays_.attach(&panel_);
  }
  ~Loop() {
    overlays_.attach(nullptr);
    platform_.drawing().setOverlays(nullptr);
  }
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  void showNoSound(bool on) { overlays_.setNoSound(on); }

  void fitScreen() {
    screens::Letterbox box = platform_.letterbox(screens::canvasAspect(rt_, screens::kDefaultAspect));
    platform_.drawing().setLetterbox(box);
    rt_.setScreenSize(box.width, box.height);
  }

  bool step() {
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

 private:
  // What the grown-ups changed reaches the sound and the window; a rest
  // holds every sound where it is.
  void followGrownUps() {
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
  void startOver() {
    rt_.prefs().deleteAll();
    const std::filesystem::path data = rt_.config().dataFolder;
    std::error_code ec;
    for (const char* file : {"save.txt", "analytics.jsonl"}) std::filesystem::remove(data / file, ec);
    engine::log("Started over: the child's progress was deleted");
    rt_.loadScene("MenuScene");
  }

  DesktopPlatform& platform_;
  engine::Runtime& rt_;
  screens::GrownUpPanel& panel_;
  bool resting_ = false;
  screens::Overlays overlays_;
  bool wantFull_;
};

}  // namespace

int runWindow(const ProgramOptions& given) {
  ProgramOptions options = given;
  ProgramLog log(options.settings.dataFolder, options.verbose);
  screens::GrownUpSettings grownUps(options.settings.dataFolder);
  // The stored settings with this run's flags over them.
  const screens::GrownUpValues values = withFlags(grownUps.stored(), options);
  options.fullscreen = values.fullScreen;
  if (options.kiosk) options.settings.outsideLinksOff = true;
  // Declared before the session: its scene goes while the platform's video
  // decoder is still installed.
  DesktopPlatform platform(options, log.file());
  if (!platform.opened()) return 1;

  Session session(options, platform);
  engine::Runtime& rt = session.runtime();
  const bool sound = platform.openSound();
  platform.mixer().setGrownUpVolumes(values);
  platform.attach(rt);
  rt.setCalm(values.calm);
  platform.drawing().setColourHelp(values.colourHelp);
  int rc = 1;
  {
    screens::GrownUpPanel panel(&grownUps, values, options.kiosk, options.settings.dataFolder,
                       static_cast<unsigned>(options.seed.value_or(SDL_GetPerformanceCounter())));
    Loop loop(platform, rt, panel, options.fullscreen, options.kiosk);
    // Muted on purpose is not a missing device.
    loop.showNoSound(!options.mute && !sound);
    loop.fitScreen();

    if (session.start(options.scene)) {
      // The game hears of the foreground once at start, as on a device.
      rt.setPaused(false);
      bool shown = false;
      platform.runFrames([&] {
        if (shown && options.exitAfterFirstFrame) return false;
        shown = true;
        return loop.step();
      });
      rc = 0;
    }
  }
  platform.detach();
  return rc;
}

}  // namespace shell
