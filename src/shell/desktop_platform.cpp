#include "shell/desktop_platform.h"

#include <string>

#include <SDL_ttf.h>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/video/video_player.h"
#include "platform/services.h"
#include "sdl/image_decoder.h"
#include "shell/log_file.h"

namespace shell {

struct DesktopPlatform::Systems {
  bool ok = false;
  bool audio = false;
  Systems(bool wantAudio, const std::filesystem::path& logFile) {
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_LogSetOutputFunction(
        [](void*, int, SDL_LogPriority, const char* message) { engine::log(std::string("SDL: ") + message); }, nullptr);
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0 && TTF_Init() == 0;
    if (!ok) engine::log(std::string("The window cannot open: ") + SDL_GetError());
    if (ok && wantAudio) {
      // The sound stack prints its own complaints on stderr; they belong in the log file.
      QuietStderr quiet(logFile);
      audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
      if (!audio) engine::log(std::string("No sound: ") + SDL_GetError());
    }
  }
  ~Systems() {
    TTF_Quit();
    SDL_Quit();
  }
  Systems(const Systems&) = delete;
  Systems& operator=(const Systems&) = delete;
};

// The window and its renderer: vsync'd hardware drawing where there is some, software otherwise.
struct DesktopPlatform::Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;

  explicit Window(const ProgramOptions& options) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow("playnest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
      engine::log(std::string("The window cannot open: ") + SDL_GetError());
      return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) engine::log(std::string("Drawing with SDL's ") + info.name + " renderer");
  }
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
};

DesktopPlatform::DesktopPlatform(const ProgramOptions& options, const std::filesystem::path& logFile)
    : dataFolder_(options.settings.dataFolder),
      logFile_(logFile),
      systems_(std::make_unique<Systems>(!options.mute, logFile)),
      video_(httpStreamOpener()),
      fullScreenLocked_(options.fullscreen) {
  if (systems_->ok) window_ = std::make_unique<Window>(options);
  fullScreenSeen_ = platform::services().display.fullScreen();
  // Installed before any scene: the players close their sources (joining the
  // decode threads) while a scene goes, and the last scene goes before this.
  engine::VideoPlayer::setDecoder(&video_);
}

DesktopPlatform::~DesktopPlatform() { engine::VideoPlayer::setDecoder(nullptr); }

bool DesktopPlatform::opened() const { return systems_->ok && window_ && window_->renderer; }

bool DesktopPlatform::openSound() {
  if (!systems_->audio) return false;
  QuietStderr quiet(logFile_);
  sound_ = mixer_.open();
  return sound_;
}

void DesktopPlatform::attach(engine::Runtime& rt) {
  if (sound_) {
    rt.audio().addListener(&mixer_);
    video_.attachToMixer();
  }
  drawing_ = std::make_unique<sdl::SdlRenderer>(window_->renderer, true);
  rt.setRenderer(drawing_.get());
  attached_ = &rt;
}

void DesktopPlatform::detach() {
  if (!attached_) return;
  attached_->setRenderer(nullptr);
  attached_->audio().removeListener(&mixer_);
  attached_ = nullptr;
  input_.reset();
  drawing_.reset();
}

void DesktopPlatform::mapInput(engine::Runtime& rt, screens::Overlays& overlays, std::function<bool()> quitAllowed, bool kiosk) {
  input_ = std::make_unique<sdl::InputMapper>(window_->window, window_->renderer, rt, *drawing_, overlays, &mixer_);
  quitAllowed_ = std::move(quitAllowed);
  kiosk_ = kiosk;
  fullScreenSeen_ = platform::services().display.fullScreen();
  last_ = SDL_GetPerformanceCounter();
}

void DesktopPlatform::followDisplay() {
  bool wanted = platform::services().display.fullScreen();
  if (wanted == fullScreenSeen_) return;
  fullScreenSeen_ = wanted;
  if (!fullScreenLocked_) SDL_SetWindowFullscreen(window_->window, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

screens::Letterbox DesktopPlatform::letterbox(float aspect) const {
  const platform::ScreenSize size = screenSize();
  return screens::fitLetterbox(size.width, size.height, aspect);
}

void DesktopPlatform::runFrames(const std::function<bool()>& frame) {
  while (frame()) {
    // Vsync paces a visible window; a minimised one would spin.
    if (input_ && input_->minimized()) SDL_Delay(16);
    capFrameRate(last_);
  }
}

float DesktopPlatform::frameSeconds() {
  const Uint64 now = SDL_GetPerformanceCounter();
  const auto dt = static_cast<float>(static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency()));
  last_ = now;
  return dt;
}

void DesktopPlatform::capFrameRate(Uint64 frameStart) {
  const int fps = platform::services().display.targetFrameRate();
  if (fps <= 0) return;
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
  const double left = 1.0 / fps - spent;
  if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
}

bool DesktopPlatform::pollInput() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !kiosk_) setFullScreen(!fullScreen());
    // In kiosk mode the window's close asks the gate; the loop ends once it is passed.
    if (e.type == SDL_QUIT && quitAllowed_ && !quitAllowed_()) continue;
    if (!input_->handle(e)) return false;
  }
  return true;
}

engine::ImageDecoder DesktopPlatform::imageDecoder() const { return sdl::openImageFile; }

engine::ImageBytesDecoder DesktopPlatform::imageBytesDecoder() const { return sdl::decodeImageBytes; }

std::unique_ptr<platform::Services> DesktopPlatform::makeServices(const platform::Settings& settings) const {
  return platform::makeDesktopServices(settings);
}

platform::ScreenSize DesktopPlatform::screenSize() const {
  int w = 1, h = 1;
  SDL_GetRendererOutputSize(window_->renderer, &w, &h);
  return {w, h};
}

bool DesktopPlatform::fullScreen() const {
  return (SDL_GetWindowFlags(window_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopPlatform::setFullScreen(bool on) {
  SDL_SetWindowFullscreen(window_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  fullScreenLocked_ = true;
}

}  // namespace shell
