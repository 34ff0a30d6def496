// playnest in a browser. The page passes its address's query as arguments:
// `?replay=SCRIPT` runs a replay script of the packed files headless and
// prints its trace; otherwise the program's flags (`?scene=NAME&seed=N`, ...)
// open the canvas on the hub. The data folder is the browser's storage.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/replay_command.h"
#include "engine/core/log.h"
#include "screens/grown_up_panel.h"
#include "screens/grown_up_settings.h"
#include "sdl/program_frame.h"
#include "launch/options.h"
#include "launch/session.h"
#include "web/browser_storage.h"
#include "web/web_platform.h"

namespace {

constexpr const char* kDataFolder = "/data";

int runPage(launch::ProgramOptions options) {
  static web::BrowserStorage storage;
  screens::GrownUpSettings grownUps(options.settings.dataFolder);
  const screens::GrownUpValues values = launch::withFlags(grownUps.stored(), options);
  // Declared before the session: its scene goes while the video decoder is still installed.
  web::WebPlatform platform(options, storage);
  if (!platform.opened()) return 1;

  launch::Session session(options, platform);
  engine::Runtime& rt = session.runtime();
  const bool sound = platform.openSound();
  platform.mixer().setGrownUpVolumes(values);
  platform.attach(rt);
  rt.setCalm(values.calm);
  platform.drawing().setColourHelp(values.colourHelp);
  screens::GrownUpPanel panel(&grownUps, values, false, options.settings.dataFolder,
                              static_cast<unsigned>(options.seed.value_or(SDL_GetPerformanceCounter())));
  sdl::ProgramFrame frame(platform, rt, panel, false, false);
  frame.showNoSound(!options.mute && !sound);
  frame.fitScreen();
  if (!session.start(options.scene)) return 1;
  // The game hears of the foreground once at start, as on a device.
  rt.setPaused(false);
  platform.runFrames([&] { return frame.step(); });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "replay") {
    const int rc = cli::runReplay(argc - 2, argv + 2);
    std::printf("replay finished: %d\n", rc);
    return rc;
  }
  // The page's log lines: the console shows every one.
  engine::addLogSink([](std::string_view line) { std::printf("%.*s\n", static_cast<int>(line.size()), line.data()); });
  std::vector<std::string> args(argv + 1, argv + argc);
  args.insert(args.begin(), {"--data-dir", kDataFolder});
  launch::ParsedOptions parsed = launch::parseProgramOptions(args, [](const char*) -> const char* { return nullptr; });
  if (!parsed.error.empty()) {
    std::printf("playnest: %s\n", parsed.error.c_str());
    return 2;
  }
  return runPage(parsed.options);
}
