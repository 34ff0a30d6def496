#include "shell/window_loop.h"

#include <cstdio>
#include <SDL.h>

#include "engine/storage/picture_worker.h"
#include "screens/grown_up_panel.h"
#include "screens/grown_up_settings.h"
#include "sdl/program_frame.h"
#include "engine/core/log.h"
#include "shell/desktop_platform.h"
#include "shell/end_signals.h"
#include "shell/log_file.h"
#include "launch/session.h"

namespace shell {

int runWindow(const launch::ProgramOptions& given) {
  launch::ProgramOptions options = given;
  ProgramLog log(options.settings.dataFolder, options.verbose);
  screens::GrownUpSettings grownUps(options.settings.dataFolder);
  // The stored settings with this run's flags over them.
  const screens::GrownUpValues values = launch::withFlags(grownUps.stored(), options);
  options.fullscreen = values.fullScreen;
  if (options.kiosk) options.settings.outsideLinksOff = true;
  // Before SDL starts, so that it leaves these signals to the program.
  installEndSignals();
  // Declared before the session: its scene goes while the platform's video
  // decoder is still installed.
  DesktopPlatform platform(options, log.file());
  if (!platform.opened()) return 1;

  launch::Session session(options, platform);
  engine::Runtime& rt = session.runtime();
  // Pictures from outside never hold the window's frame; a screenshot, made
  // off-line, decodes them at once so a frame is the same on every run.
  rt.assets().pictureWorker().setBackground(true);
  const bool sound = platform.openSound();
  platform.mixer().setGrownUpVolumes(values);
  platform.attach(rt);
  rt.setCalm(values.calm);
  platform.drawing().setColourHelp(values.colourHelp);
  int rc = 1;
  {
    screens::GrownUpPanel panel(&grownUps, values, options.kiosk, options.settings.dataFolder,
                       static_cast<unsigned>(options.seed.value_or(SDL_GetPerformanceCounter())),
                       rt.runState<app::GateLockOut>());
    sdl::ProgramFrame frame(platform, rt, panel, options.fullscreen, options.kiosk);
    // Muted on purpose is not a missing device.
    frame.showNoSound(!options.mute && !sound);
    frame.fitScreen();

    if (session.start(options.scene)) {
      // The game hears of the foreground once at start, as on a device.
      rt.setPaused(false);
      bool shown = false;
      platform.runFrames([&] {
        if (shown && options.exitAfterFirstFrame) return false;
        shown = true;
        // A logout, a shutdown or a closed terminal ends the program its
        // ordinary way, kiosk mode or not; only the window's close asks the gate.
        if (int s = endSignal()) {
          engine::log(std::string("Ending on ") + endSignalName(s));
          return false;
        }
        const bool more = frame.step();
        if (more && options.exitAfterFirstFrame) {
          // What start-up timing waits for: the frame is on the screen now.
          std::fputs("first frame shown\n", stdout);
          std::fflush(stdout);
        }
        return more;
      });
      rc = 0;
    }
  }
  platform.detach();
  return rc;
}

}  // namespace shell
