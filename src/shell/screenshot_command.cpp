/*
 * Turns command-line arguments into one PNG, drawn into a surface in memory. The screenshot's own
 * flags are split off first, an optional replay script is read, and the remaining flags go through
 * the program's usual option parser. The scene is then played without drawing, and one frame is
 * rendered and saved. Bad arguments, scripts or scene names give exit code 2; SDL and writing
 * failures give 1.
 */
#include "shell/screenshot_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "cli/replay_command.h"
#include "cli/replay_script.h"
#include "engine/core/log.h"
#include "engine/scene/scene_catalogue.h"
#include "shell/ffmpeg_decoder.h"
#include "screens/letterbox.h"
#include "launch/options.h"
#include "screens/overlays.h"
#include "launch/session.h"
#include "sdl/sdl_renderer.h"

namespace shell {

namespace {

constexpr int kFps = 60;

struct ShotArgs {
  // Negative means --at was not given; the accepted values start at 0.
  double at = -1;
  std::string out;
  std::string script;
  std::vector<std::string> rest;
  std::string error;
};

// Keeps the flags it knows and collects everything else in `rest`, in order, for the program's
// option parser. The first error ends the loop, and a repeated flag keeps its last value.
ShotArgs splitArgs(int argc, char** argv) {
  ShotArgs s;
  for (int i = 0; i < argc && s.error.empty(); ++i) {
    std::string a = argv[i];
    // Moves `i` onto the value, so the loop does not read that value again as a flag.
    auto take = [&](std::string& v) {
      if (i + 1 >= argc) {
        s.error = a + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--at") {
      if (!take(v)) break;
      char* end = nullptr;
      s.at = std::strtod(v.c_str(), &end);
      // The first test catches text with no number at its start, such as "abc", and `*end` catches
      // trailing characters, as in "3s". strtod also accepts "nan", which would pass both range
      // comparisons, hence the isfinite test.
      if (end == v.c_str() || *end || !std::isfinite(s.at) || s.at < 0 || s.at > 3600)
        s.error = "--at takes seconds from 0 to 3600, not \"" + v + "\"";
    } else if (a == "--out") {
      take(s.out);
    } else if (a == "--script") {
      take(s.script);
    } else {
      s.rest.push_back(a);
    }
  }
  if (s.error.empty() && s.at < 0) s.error = "--at SECONDS is needed";
  if (s.error.empty() && s.out.empty()) s.error = "--out FILE.png is needed";
  return s;
}

// The renderer and the runtime must get the same box, or the scene would be laid out for one size
// and drawn at another.
void fitScreen(engine::Runtime& rt, sdl::SdlRenderer& drawing, int w, int h) {
  screens::Letterbox box = screens::fitLetterbox(w, h, screens::canvasAspect(rt, screens::kDefaultAspect));
  drawing.setLetterbox(box);
  rt.setScreenSize(box.width, box.height);
}

// A replay script (docs/replay.md): its steps run before the rest of --at.
struct Script {
  std::string scene;
  // Applies to the script's steps; the frames played after them use kFps.
  int fps = kFps;
  nlohmann::json steps = nlohmann::json::array();
};

std::optional<Script> readScript(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    error = "cannot open " + file;
    return std::nullopt;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  // The replay's own reader: the same limits and one-line refusals.
  cli::ParsedReplayScript parsed = cli::parseReplayScript(bytes.str(), false);
  if (!parsed.script) {
    error = file + ": " + parsed.error;
    return std::nullopt;
  }
  return Script{parsed.script->scene, parsed.script->fps, parsed.script->steps};
}

// A screen has no alpha; blending leaves traces of it in the surface.
bool savePicture(SDL_Surface* surface, const std::string& file) {
  SDL_Surface* opaque = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  bool ok = opaque && IMG_SavePNG(opaque, file.c_str()) == 0;
  if (opaque) SDL_FreeSurface(opaque);
  if (!ok) std::fprintf(stderr, "screenshot: %s cannot be written: %s\n", file.c_str(), IMG_GetError());
  return ok;
}

// Runs the scene (and the script) for `seconds` of game time at 60 frames a second.
bool play(engine::Runtime& rt, const std::optional<Script>& script, double seconds) {
  if (script) {
    try {
      cli::runReplaySteps(rt, script->steps, script->fps);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "screenshot: the script stopped: %s\n", e.what());
      return false;
    }
  }
  // The script's own time counts towards --at: with --at 2.5 and steps that end at 1.0 s, 1.5 * 60
  // = 90 frames follow. A script that runs past --at adds no frames, and the picture shows the
  // moment where it ended.
  const long frames = std::lround(std::max(0.0, seconds - rt.time().time) * kFps);
  // Zero seconds still runs the frame that starts the scene's components.
  if (frames == 0 && !script) rt.frame(0);
  for (long i = 0; i < frames; ++i) rt.frame(1.f / kFps);
  return true;
}

int shoot(const launch::ProgramOptions& options, const ShotArgs& args, const std::optional<Script>& script) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "screenshot: no software renderer: %s\n", SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return 1;
  }
  // The block below must close before the renderer and its surface are freed, because the drawing
  // object was built on that renderer.
  int rc = 0;
  {
    // Before the session, so the scene's players close their sources first.
    FfmpegDecoder video;
    video.setWaitForFrames(true);
    engine::VideoPlayer::setDecoder(&video);
    // Locals go in reverse order, so this clears the decoder pointer after the session has ended
    // and while `video` still exists.
    struct Uninstall {
      ~Uninstall() { engine::VideoPlayer::setDecoder(nullptr); }
    } uninstall;
    launch::Session session(options);
    engine::Runtime& rt = session.runtime();
    sdl::SdlRenderer drawing(renderer, false);
    rt.setCalm(options.calm);
    drawing.setColourHelp(options.colourHelp);
    fitScreen(rt, drawing, options.width, options.height);
    screens::Overlays overlays;
    drawing.setOverlays(&overlays);
    // The aspect is read from the runtime, so the fit is repeated by the hook instead of relying
    // on the one made before the scene was loaded.
    int hook = rt.addFrameHook([&](engine::Runtime& r) { fitScreen(r, drawing, options.width, options.height); });
    // Session::start would fall back to the hub for an unknown name. Checking here and loading
    // directly gives an error instead of a picture of the wrong scene.
    if (!rt.scenes().contains(options.scene)) {
      std::fprintf(stderr, "screenshot: scene '%s' is not in the scene catalogue\n", options.scene.c_str());
      rc = 2;
    } else {
      rt.loadSceneNow(options.scene);
      rt.setPaused(false);
      if (!play(rt, script, args.at)) {
        rc = 2;
      } else {
        // Frames are not drawn until this one, so the overlays follow the platform once, here.
        overlays.update(rt.screenWidth(), rt.screenHeight());
        drawing.render(rt);
        if (!savePicture(surface, args.out))
          rc = 1;
        else
          std::printf("%s: %s at %.2f s, %dx%d\n", args.out.c_str(), options.scene.c_str(), rt.time().time,
                      options.width, options.height);
      }
    }
    // The hook refers to `drawing`, which is destroyed before the session, so it has to be removed
    // first.
    rt.removeFrameHook(hook);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return rc;
}

// The program's options for a screenshot: no sound, a fixed seed unless
// given, the script's scene unless --scene is given, and a throw-away data
// folder unless one is given, so the player's data stays alone.
std::optional<launch::ProgramOptions> shotOptions(const ShotArgs& args, const std::optional<Script>& script, bool& ownData) {
  launch::ParsedOptions parsed = launch::parseProgramOptions(args.rest, [](const char* n) { return std::getenv(n); });
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "screenshot: %s\n", parsed.error.c_str());
    return std::nullopt;
  }
  launch::ProgramOptions options = parsed.options;
  options.mute = true;
  if (!options.seed) options.seed = 1;
  // Tests for a prefix, so "--scene=hub" counts as given just like a bare "--scene".
  auto given = [&](const char* flag) {
    return std::any_of(args.rest.begin(), args.rest.end(), [&](const std::string& a) { return a.rfind(flag, 0) == 0; });
  };
  if (script && !script->scene.empty() && !given("--scene")) options.scene = script->scene;
  // True makes runScreenshot delete the data folder at the end, so it must stay false whenever the
  // caller named a folder by flag or environment. The process id in the temporary name keeps runs
  // at the same time apart.
  ownData = !given("--data-dir") && !std::getenv("PLAYNEST_DATA_DIR");
  if (ownData)
    options.settings.dataFolder =
        std::filesystem::temp_directory_path() / ("playnest-screenshot-" + std::to_string(::getpid()));
  return options;
}

}  // namespace

int runScreenshot(int argc, char** argv) {
  ShotArgs args = splitArgs(argc, argv);
  if (!args.error.empty()) {
    std::fprintf(stderr, "screenshot: %s\n%s", args.error.c_str(), launch::usageText());
    return 2;
  }
  std::optional<Script> script;
  if (!args.script.empty()) {
    std::string error;
    script = readScript(args.script, error);
    if (!script) {
      std::fprintf(stderr, "screenshot: %s\n", error.c_str());
      return 2;
    }
  }
  bool ownData = false;
  std::optional<launch::ProgramOptions> options = shotOptions(args, script, ownData);
  if (!options) return 2;
  // SDL_Init(0) starts no subsystem, video included, which is why no display is needed.
  if (SDL_Init(0) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "screenshot: SDL cannot start: %s\n", SDL_GetError());
    return 1;
  }
  int rc = shoot(*options, args, script);
  TTF_Quit();
  SDL_Quit();
  // Runs after shoot has returned, when the session that used the folder is gone. With the error
  // code passed in, a failed removal neither throws nor changes the exit code.
  if (ownData) {
    std::error_code ec;
    std::filesystem::remove_all(options->settings.dataFolder, ec);
  }
  return rc;
}

}  // namespace shell
