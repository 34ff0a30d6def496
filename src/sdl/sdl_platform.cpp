/*
 * Brings up SDL, the window and the mixer, then links one runtime to them: its frames go to the
 * window, its sounds to the mixer, and the window's events come back as its input. Construction
 * may fail without throwing, so opened() has to be true before the calls that use the window or
 * renderer. The working order is openSound(), attach(), mapInput(), then pollInput() and
 * frameSeconds() every frame, and detach() while the runtime still lives. Full screen has two
 * sources, the user and the game's display service, and the user's choice wins.
 */
#include "sdl/sdl_platform.h"

#include <string>
#include <utility>

#include <SDL_ttf.h>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "platform/services.h"
#include "engine/storage/picture_files.h"

namespace sdl {

struct SdlPlatform::Systems {
  bool ok = false;
  bool audio = false;
  Systems(bool wantAudio, const std::function<void(const std::function<void()>&)>& quietly) {
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Set before SDL_Init so that messages from the start-up itself reach the log too.
    SDL_LogSetOutputFunction(
        [](void*, int, SDL_LogPriority, const char* message) { engine::log(std::string("SDL: ") + message); }, nullptr);
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0 && TTF_Init() == 0;
    if (!ok) engine::log(std::string("The window cannot open: ") + SDL_GetError());
    // Sound is started apart from the video, so a machine without it still gets its window.
    if (ok && wantAudio) {
      quietly([&] { audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; });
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
struct SdlPlatform::Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;

  // On failure the renderer stays null, which opened() reports.
  explicit Window(const WindowOptions& options) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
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
    // The renderer draws into the window, so it goes first.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
};

// The member order in the class matters: quietly_ is ready before Systems calls it, and on
// destruction the renderer and window go before SDL quits.
SdlPlatform::SdlPlatform(WindowOptions options)
    : quietly_(options.quietly ? std::move(options.quietly) : [](const std::function<void()>& f) { f(); }),
      systems_(std::make_unique<Systems>(options.sound, quietly_)),
      fullScreenLocked_(options.fullScreen),
      fixedFrameSeconds_(options.frameSeconds) {
  if (systems_->ok) window_ = std::make_unique<Window>(options);
  fullScreenSeen_ = platform::services().display.fullScreen();
}

SdlPlatform::~SdlPlatform() = default;

bool SdlPlatform::opened() const { return systems_->ok && window_ && window_->renderer; }

bool SdlPlatform::openSound() {
  if (!systems_->audio) return false;
  quietly_([&] { sound_ = mixer_.open(); });
  return sound_;
}

// The mixer listens only if openSound() succeeded earlier; opening the sound afterwards does not
// add it.
void SdlPlatform::attach(engine::Runtime& rt) {
  if (sound_) rt.audio().addListener(&mixer_);
  drawing_ = std::make_unique<SdlRenderer>(window_->renderer, true);
  rt.setRenderer(drawing_.get());
  attached_ = &rt;
}

// A second call does nothing. The runtime lets go of the renderer before it is destroyed, and the
// input mapper, which was given that renderer, goes before it.
void SdlPlatform::detach() {
  if (!attached_) return;
  attached_->setRenderer(nullptr);
  attached_->audio().removeListener(&mixer_);
  attached_ = nullptr;
  input_.reset();
  drawing_.reset();
}

void SdlPlatform::mapInput(engine::Runtime& rt, screens::Overlays& overlays, std::function<bool()> quitAllowed,
                           bool kiosk) {
  input_ = std::make_unique<InputMapper>(window_->window, window_->renderer, rt, *drawing_, overlays, &mixer_);
  quitAllowed_ = std::move(quitAllowed);
  kiosk_ = kiosk;
  fullScreenSeen_ = platform::services().display.fullScreen();
  // Starts the clock here, so the first frame does not count the time since the counter's zero.
  last_ = SDL_GetPerformanceCounter();
}

void SdlPlatform::followDisplay() {
  bool wanted = platform::services().display.fullScreen();
  if (wanted == fullScreenSeen_) return;
  // Noted even while locked, so only a change of the request counts, not its repetition.
  fullScreenSeen_ = wanted;
  if (!fullScreenLocked_) SDL_SetWindowFullscreen(window_->window, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

screens::Letterbox SdlPlatform::letterbox(float aspect) const {
  const platform::ScreenSize size = screenSize();
  return screens::fitLetterbox(size.width, size.height, aspect);
}

float SdlPlatform::frameSeconds() {
  const Uint64 now = SDL_GetPerformanceCounter();
  const auto dt = static_cast<float>(static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency()));
  // Moved on with a fixed step as well, since frameStart() reads it. At 10,000,000 counts a
  // second, 160,000 counts give 0.016 s.
  last_ = now;
  return fixedFrameSeconds_ > 0 ? fixedFrameSeconds_ : dt;
}

bool SdlPlatform::pollInput() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !kiosk_) setFullScreen(!fullScreen());
    // In kiosk mode the window's close asks the gate; the loop ends once it is passed.
    if (e.type == SDL_QUIT && quitAllowed_ && !quitAllowed_()) continue;
    // F11 reaches the mapper too, after the toggle.
    if (!input_->handle(e)) return false;
  }
  return true;
}

engine::ImageDecoder SdlPlatform::imageDecoder() const { return engine::openImageFile; }

engine::ImageBytesDecoder SdlPlatform::imageBytesDecoder() const { return engine::decodeImageBytes; }

platform::ScreenSize SdlPlatform::screenSize() const {
  // In pixels, not window units: 1280x720 on a display of scale 2 gives 2560x1440.
  int w = 1, h = 1;
  SDL_GetRendererOutputSize(window_->renderer, &w, &h);
  return {w, h};
}

bool SdlPlatform::fullScreen() const {
  return (SDL_GetWindowFlags(window_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlPlatform::setFullScreen(bool on) {
  SDL_SetWindowFullscreen(window_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // From here on followDisplay() leaves the window alone; F11 comes through here as well.
  fullScreenLocked_ = true;
}

}  // namespace sdl
