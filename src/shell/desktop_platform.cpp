#include "shell/desktop_platform.h"

#include "engine/video/video_player.h"
#include "platform/services.h"
#include "shell/log_file.h"

namespace shell {

namespace {

sdl::WindowOptions windowOptions(const launch::ProgramOptions& options, const std::filesystem::path& logFile) {
  sdl::WindowOptions w;
  w.width = options.width;
  w.height = options.height;
  w.fullScreen = options.fullscreen;
  w.sound = !options.mute;
  w.frameSeconds = options.frameSeconds;
  // The sound stack prints its own complaints on stderr; they belong in the log file.
  w.quietly = [logFile](const std::function<void()>& f) {
    QuietStderr quiet(logFile);
    f();
  };
  return w;
}

}  // namespace

DesktopPlatform::DesktopPlatform(const launch::ProgramOptions& options, const std::filesystem::path& logFile)
    : SdlPlatform(windowOptions(options, logFile)), video_(httpStreamOpener()), dataFolder_(options.settings.dataFolder) {
  // Installed before any scene: the players close their sources (joining the
  // decode threads) while a scene goes, and the last scene goes before this.
  engine::VideoPlayer::setDecoder(&video_);
}

DesktopPlatform::~DesktopPlatform() { engine::VideoPlayer::setDecoder(nullptr); }

void DesktopPlatform::attach(engine::Runtime& rt) {
  SdlPlatform::attach(rt);
  if (soundOpen()) video_.attachToMixer();
}

void DesktopPlatform::runFrames(const std::function<bool()>& frame) {
  while (frame()) {
    // Vsync paces a visible window; a minimised one would spin.
    if (minimized()) SDL_Delay(16);
    capFrameRate(frameStart());
  }
}

void DesktopPlatform::capFrameRate(Uint64 frameStart) {
  const int fps = platform::services().display.targetFrameRate();
  if (fps <= 0) return;
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
  const double left = 1.0 / fps - spent;
  if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
}

std::unique_ptr<platform::Services> DesktopPlatform::makeServices(const platform::Settings& settings) const {
  return platform::makeDesktopServices(settings);
}

}  // namespace shell
