#include "shell/window_loop.h"

#include <optional>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/audio_system.h"
#include "engine/log.h"
#include "platform/services.h"
#include "shell/audio_mixer.h"
#include "shell/letterbox.h"
#include "shell/program.h"
#include "shell/sdl_renderer.h"

namespace shell {

namespace {

constexpr float kDefaultAspect = 1280.f / 720.f;

// The window's pointer, touch and focus events turned into the runtime's
// pointer and pause state; overlays see every pointer event first.
class InputMapper {
 public:
  InputMapper(SDL_Window* window, SDL_Renderer* renderer, engine::Runtime& rt, SdlRenderer& drawing)
      : window_(window), renderer_(renderer), rt_(rt), drawing_(drawing) {}

  // False when the program should end.
  bool handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, fromWindow(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) pointer(PointerPhase::Move, fromWindow(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        finger(e.tfinger, e.type);
        break;
      case SDL_WINDOWEVENT:
        window(e.window.event);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        setBackground(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        setBackground(false);
        break;
      default:
        break;
    }
    return true;
  }

  // A press the game holds is ended when a full-screen overlay comes up, so
  // nothing stays pressed under it.
  void releaseUnderModal() {
    if (gamePressed_ && drawing_.overlays().modal()) {
      rt_.input().pointerUp(last_);
      gamePressed_ = false;
    }
  }

  bool minimized() const { return minimized_; }

 private:
  // Window coordinates (points) to output pixels to screen pixels of the letterbox.
  std::pair<engine::Vec2, bool> fromWindow(float x, float y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    float px = x * static_cast<float>(ow) / static_cast<float>(std::max(1, ww));
    float py = y * static_cast<float>(oh) / static_cast<float>(std::max(1, wh));
    const Letterbox& box = drawing_.letterbox();
    return {toScreen(box, px, py), inside(box, px, py)};
  }

  void pointer(PointerPhase phase, std::pair<engine::Vec2, bool> at) {
    auto [p, in] = at;
    const double now = rt_.time().realTime;
    if (drawing_.overlays().pointer(phase, p, now)) return;
    switch (phase) {
      case PointerPhase::Down:
        if (!in) return;  // a press on the bars is no press
        gamePressed_ = true;
        rt_.input().pointerDown(p);
        break;
      case PointerPhase::Move:
        rt_.input().pointerMove(p);
        break;
      case PointerPhase::Up:
        if (!gamePressed_) return;
        gamePressed_ = false;
        rt_.input().pointerUp(p);
        break;
    }
    last_ = p;
  }

  // The first finger down is the pointer until it lifts.
  void finger(const SDL_TouchFingerEvent& f, Uint32 type) {
    if (type == SDL_FINGERDOWN && !finger_) finger_ = f.fingerId;
    if (!finger_ || *finger_ != f.fingerId) return;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    auto at = fromWindow(f.x * static_cast<float>(ww), f.y * static_cast<float>(wh));
    if (type == SDL_FINGERDOWN) pointer(PointerPhase::Down, at);
    if (type == SDL_FINGERMOTION) pointer(PointerPhase::Move, at);
    if (type == SDL_FINGERUP) {
      pointer(PointerPhase::Up, at);
      finger_.reset();
    }
  }

  void window(Uint8 event) {
    switch (event) {
      case SDL_WINDOWEVENT_MINIMIZED:
        minimized_ = true;
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN:
        minimized_ = false;
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        unfocused_ = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        unfocused_ = false;
        break;
      default:
        return;
    }
    setBackground(minimized_ || unfocused_);
  }

  void setBackground(bool background) {
    if (background == background_) return;
    background_ = background;
    if (background && gamePressed_) {
      rt_.input().pointerUp(last_);
      gamePressed_ = false;
    }
    rt_.setPaused(background);
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  engine::Runtime& rt_;
  SdlRenderer& drawing_;
  std::optional<SDL_FingerID> finger_;
  engine::Vec2 last_{};
  bool gamePressed_ = false;
  bool minimized_ = false;
  bool unfocused_ = false;
  bool background_ = false;
};

// The game's full-screen requests are followed unless the user chose --fullscreen.
class FullScreenFollower {
 public:
  FullScreenFollower(SDL_Window* window, bool userChoice) : window_(window), locked_(userChoice) {
    seen_ = platform::services().display.fullScreen();
  }
  void follow() {
    bool wanted = platform::services().display.fullScreen();
    if (wanted == seen_) return;
    seen_ = wanted;
    if (!locked_) SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  void toggleByUser() {
    bool on = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    locked_ = true;
  }

 private:
  SDL_Window* window_;
  bool locked_;
  bool seen_;
};

struct SdlSystems {
  bool ok = false;
  explicit SdlSystems(bool audio) {
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0 && TTF_Init() == 0;
    if (!ok) engine::log(std::string("The window cannot open: ") + SDL_GetError());
    if (ok && audio && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
      engine::log(std::string("No sound: ") + SDL_GetError());
  }
  ~SdlSystems() {
    TTF_Quit();
    SDL_Quit();
  }
};

Letterbox currentBox(SDL_Renderer* r, const engine::Runtime& rt) {
  int w = 1, h = 1;
  SDL_GetRendererOutputSize(r, &w, &h);
  return fitLetterbox(w, h, canvasAspect(rt, kDefaultAspect));
}

}  // namespace

int runWindow(const ProgramOptions& options) {
  SdlSystems sdl(!options.mute);
  if (!sdl.ok) return 1;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("playnest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                        options.height, flags);
  if (!window) {
    engine::log(std::string("The window cannot open: ") + SDL_GetError());
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    engine::log(std::string("The window cannot draw: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    return 1;
  }

  int rc = 0;
  {
    AudioMixer mixer;
    Session session(options, Session::ServiceKind::Desktop);
    engine::Runtime& rt = session.runtime();
    if (!options.mute && mixer.open()) rt.audio().addListener(&mixer);
    SdlRenderer drawing(renderer, true);
    rt.setRenderer(&drawing);
    InputMapper input(window, renderer, rt, drawing);
    FullScreenFollower fullScreen(window, options.fullscreen);

    Letterbox box = currentBox(renderer, rt);
    drawing.setLetterbox(box);
    rt.setScreenSize(box.width, box.height);
    if (!session.start(options.scene)) {
      rc = 1;
    } else {
      // The game hears of the foreground once at start, as on a device.
      rt.setPaused(false);
      const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
      Uint64 last = SDL_GetPerformanceCounter();
      bool running = true;
      while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
          if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) fullScreen.toggleByUser();
          running = input.handle(e) && running;
        }
        if (!running) break;
        input.releaseUnderModal();
        fullScreen.follow();

        box = currentBox(renderer, rt);
        drawing.setLetterbox(box);
        rt.setScreenSize(box.width, box.height);

        Uint64 now = SDL_GetPerformanceCounter();
        auto dt = static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
        rt.frame(dt, dt);
        // Vsync paces a visible window; a minimised one would spin.
        if (input.minimized()) SDL_Delay(16);
      }
    }
    rt.setRenderer(nullptr);
    rt.audio().removeListener(&mixer);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return rc;
}

}  // namespace shell
