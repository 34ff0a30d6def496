#include "shell/window_loop.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "platform/services.h"
#include "shell/audio_mixer.h"
#include "shell/ffmpeg_decoder.h"
#include "shell/grown_up_panel.h"
#include "shell/grown_up_settings.h"
#include "shell/log_file.h"
#include "shell/input_mapper.h"
#include "shell/letterbox.h"
#include "shell/overlays.h"
#include "shell/program.h"
#include "shell/sdl_renderer.h"

namespace shell {

namespace {

constexpr float kDefaultAspect = 1280.f / 720.f;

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
  bool audio = false;
  SdlSystems(bool wantAudio, const std::filesystem::path& logFile) {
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
  ~SdlSystems() {
    TTF_Quit();
    SDL_Quit();
  }
};

// The window and its renderer: vsync'd hardware drawing where there is some, software otherwise.
struct Window {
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

  Letterbox box(const engine::Runtime& rt) const {
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return fitLetterbox(w, h, canvasAspect(rt, kDefaultAspect));
  }
};

// One pass of the loop: the overlays, events, the letterbox of this frame, then
// one runtime frame as long as the time since the previous one. False once the
// program should end.
class Loop {
 public:
  Loop(Window& w, engine::Runtime& rt, SdlRenderer& drawing, AudioMixer& mixer, GrownUpPanel& panel,
       bool userFullScreen)
      : w_(w), rt_(rt), drawing_(drawing), mixer_(mixer), panel_(panel),
        input_(w.window, w.renderer, rt, drawing, overlays_, &mixer), fullScreen_(w.window, userFullScreen),
        wantFull_(userFullScreen) {
    drawing_.setOverlays(&overlays_);
    overlays_.attach(&panel_);
  }
  ~Loop() {
    overlays_.attach(nullptr);
    drawing_.setOverlays(nullptr);
  }
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  void showNoSound(bool on) { overlays_.setNoSound(on); }
  void setKiosk(bool on) { kiosk_ = on; }

  void fitScreen() {
    Letterbox box = w_.box(rt_);
    drawing_.setLetterbox(box);
    rt_.setScreenSize(box.width, box.height);
  }

  bool step() {
    // The overlays follow what the last frame left on the platform before
    // this pass's touches reach them; this frame then draws them.
    overlays_.setHomeButtons(homeButtonsOf(rt_));
    overlays_.update(rt_.screenWidth(), rt_.screenHeight());
    panel_.update(rt_.screenWidth(), rt_.screenHeight(), rt_.time().realTime);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !kiosk_) fullScreen_.toggleByUser();
      // In kiosk mode the window's close asks the gate; the loop ends once it is passed.
      if (e.type == SDL_QUIT && !panel_.quitRequested()) continue;
      if (!input_.handle(e)) return false;
    }
    if (panel_.quitConfirmed()) return false;
    followGrownUps();
    input_.releaseUnderModal();
    fullScreen_.follow();
    fitScreen();
    const Uint64 now = SDL_GetPerformanceCounter();
    const auto dt = static_cast<float>(static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency()));
    last_ = now;
    rt_.frame(dt, dt);
    // Vsync paces a visible window; a minimised one would spin.
    if (input_.minimized()) SDL_Delay(16);
    capFrameRate(now);
    return true;
  }

  // Holds the frame to the rate the game asked for (vsync may allow more).
  static void capFrameRate(Uint64 frameStart) {
    const int fps = platform::services().display.targetFrameRate();
    if (fps <= 0) return;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    const double left = 1.0 / fps - spent;
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
  }

 private:
  // What the grown-ups changed reaches the sound and the window; a rest
  // holds every sound where it is.
  void followGrownUps() {
    if (panel_.takeChanged()) {
      mixer_.setGrownUpVolumes(panel_.values());
      rt_.setCalm(panel_.values().calm);
      drawing_.setColourHelp(panel_.values().colourHelp);
      if (panel_.values().fullScreen != wantFull_) {
        wantFull_ = panel_.values().fullScreen;
        fullScreen_.toggleByUser();
      }
    }
    if (panel_.resting() != resting_) {
      resting_ = panel_.resting();
      mixer_.setPaused(resting_);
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

  Window& w_;
  engine::Runtime& rt_;
  SdlRenderer& drawing_;
  AudioMixer& mixer_;
  GrownUpPanel& panel_;
  bool kiosk_ = false;
  bool resting_ = false;
  Overlays overlays_;
  InputMapper input_;
  FullScreenFollower fullScreen_;
  bool wantFull_;
  Uint64 last_ = SDL_GetPerformanceCounter();
};

}  // namespace

int runWindow(const ProgramOptions& given) {
  ProgramOptions options = given;
  ProgramLog log(options.settings.dataFolder, options.verbose);
  GrownUpSettings grownUps(options.settings.dataFolder);
  // The stored settings with this run's flags over them.
  const GrownUpValues values = withFlags(grownUps.stored(), options);
  options.fullscreen = values.fullScreen;
  if (options.kiosk) options.settings.outsideLinksOff = true;
  SdlSystems sdl(!options.mute, log.file());
  if (!sdl.ok) return 1;
  Window w(options);
  if (!w.renderer) return 1;

  AudioMixer mixer;
  // Declared before the session: the players close their sources (joining
  // the decode threads) while the session's scene goes.
  FfmpegDecoder video(httpStreamOpener());
  engine::VideoPlayer::setDecoder(&video);
  struct Uninstall {
    ~Uninstall() { engine::VideoPlayer::setDecoder(nullptr); }
  } uninstall;
  Session session(options, platform::makeDesktopServices(options.settings));
  engine::Runtime& rt = session.runtime();
  bool sound = false;
  if (sdl.audio) {
    QuietStderr quiet(log.file());
    sound = mixer.open();
  }
  mixer.setGrownUpVolumes(values);
  if (sound) {
    rt.audio().addListener(&mixer);
    video.attachToMixer();
  }
  SdlRenderer drawing(w.renderer, true);
  rt.setRenderer(&drawing);
  rt.setCalm(values.calm);
  drawing.setColourHelp(values.colourHelp);
  GrownUpPanel panel(&grownUps, values, options.kiosk, options.settings.dataFolder,
                     static_cast<unsigned>(options.seed.value_or(SDL_GetPerformanceCounter())));
  Loop loop(w, rt, drawing, mixer, panel, options.fullscreen);
  loop.setKiosk(options.kiosk);
  // Muted on purpose is not a missing device.
  loop.showNoSound(!options.mute && !sound);
  loop.fitScreen();

  int rc = 1;
  if (session.start(options.scene)) {
    // The game hears of the foreground once at start, as on a device.
    rt.setPaused(false);
    while (loop.step() && !options.exitAfterFirstFrame) {
    }
    rc = 0;
  }
  rt.setRenderer(nullptr);
  rt.audio().removeListener(&mixer);
  return rc;
}

}  // namespace shell
