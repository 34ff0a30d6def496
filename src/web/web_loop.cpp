/*
 * Owns the SDL window and renderer and runs the game from the browser's animation frames. The
 * constructor opens the canvas; animationFrame() waits for the stored data, then start() builds
 * Running, which holds everything that needs a session. Each later pass updates the overlays,
 * handles events, applies panel changes, fits the screen and runs one frame, in that order.
 * running_ is null before the start and after a failed one, so entry points test it first. The
 * panel's resting state and the tab's hidden state both pause the mixer and are combined in
 * setHidden().
 */
#include "web/web_loop.h"

#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "platform/services.h"
#include "shell/audio_mixer.h"
#include "shell/grown_up_panel.h"
#include "shell/grown_up_settings.h"
#include "shell/input_mapper.h"
#include "shell/letterbox.h"
#include "shell/overlays.h"
#include "shell/program.h"
#include "shell/sdl_renderer.h"
#include "web/browser_storage.h"
#include "web/fetch_http.h"
#include "web/page_links.h"
#include "web/page_video.h"

namespace web {

namespace {

constexpr float kDefaultAspect = 1280.f / 720.f;
// Reading the stored data takes a few frames; past this many the program
// starts without it rather than wait for ever.
constexpr int kMaxStorageWaitFrames = 600;

std::unique_ptr<platform::Services> makeWebServices(const platform::Settings& settings) {
  return platform::makeServices(settings, std::make_unique<PageLinkOpener>(),
                                [](const platform::Network& network) { return std::make_unique<FetchHttp>(network); });
}

}  // namespace

// Everything that lives from the start of the session on, in the order the
// desktop builds it: the mixer before the session, the screens after it.
struct WebProgram::Running {
  // Members are built in the order they are declared below, not in the order of this list;
  // `values` needs grownUps, and `input` needs the session, drawing, overlays and mixer.
  Running(const shell::ProgramOptions& options, SDL_Window* window, SDL_Renderer* renderer, bool audio)
      : installVideo(&video),
        grownUps(options.settings.dataFolder),
        values(shell::withFlags(grownUps.stored(), options)),
        session(options, makeWebServices(options.settings)),
        drawing(renderer, true),
        panel(&grownUps, values, false, options.settings.dataFolder,
              static_cast<unsigned>(options.seed.value_or(SDL_GetPerformanceCounter()))),
        input(window, renderer, session.runtime(), drawing, overlays, &mixer) {
    engine::Runtime& rt = session.runtime();
    sound = audio && mixer.open();
    mixer.setGrownUpVolumes(values);
    if (sound) rt.audio().addListener(&mixer);
    rt.setRenderer(&drawing);
    rt.setCalm(values.calm);
    drawing.setColourHelp(values.colourHelp);
    drawing.setOverlays(&overlays);
    overlays.attach(&panel);
    overlays.setNoSound(!options.mute && !sound);
  }
  // Members go in reverse order, so the drawing is destroyed before the session. The runtime must
  // let go of it here, or it would hold a dangling pointer while its scene is taken down.
  ~Running() {
    overlays.attach(nullptr);
    drawing.setOverlays(nullptr);
    session.runtime().setRenderer(nullptr);
    session.runtime().audio().removeListener(&mixer);
  }

  // Before the session: its players close their elements while its scene goes.
  PageVideoDecoder video;
  // The decoder is a global pointer. Declared between `video` and `session`, this guard sets it
  // before a scene exists and clears it after the session is gone but while `video` still lives.
  struct InstallVideo {
    explicit InstallVideo(engine::VideoDecoder* d) { engine::VideoPlayer::setDecoder(d); }
    ~InstallVideo() { engine::VideoPlayer::setDecoder(nullptr); }
  } installVideo;
  shell::AudioMixer mixer;
  shell::GrownUpSettings grownUps;
  shell::GrownUpValues values;
  shell::Session session;
  shell::SdlRenderer drawing;
  shell::GrownUpPanel panel;
  shell::Overlays overlays;
  shell::InputMapper input;
  bool sound = false;
  bool resting = false;
  // Taken while Running is built, so the first frame's time includes loading the start scene.
  Uint64 last = SDL_GetPerformanceCounter();
};

namespace {

// The first call builds the one instance; the folder passed by later calls has no effect.
BrowserStorage& storage(const std::filesystem::path& folder) {
  static BrowserStorage s(folder.string());
  return s;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* program) {
  static_cast<WebProgram*>(program)->setHidden(e->hidden != 0);
  return EM_FALSE;
}

}  // namespace

WebProgram::WebProgram(shell::ProgramOptions options) : options_(std::move(options)) {
  // Keys are listened for on the canvas instead of the whole window, so typing elsewhere in the
  // page does not reach the game.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  // The game reads touches as touches; SDL's copies as mouse events would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // An early return leaves renderer_ null, which is how ok() reports the failure.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 || TTF_Init() != 0) {
    engine::log(std::string("The canvas cannot open: ") + SDL_GetError());
    return;
  }
  // Sound is started apart from the rest, because its failure only makes the program silent.
  audio_ = !options_.mute && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!options_.mute && !audio_) engine::log(std::string("No sound: ") + SDL_GetError());
  // The page's style sizes the canvas; SDL follows it at the device's pixel ratio.
  window_ = SDL_CreateWindow("playnest", 0, 0, options_.width, options_.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (window_ && !renderer_) {
    engine::log(std::string("No WebGL drawing (") + SDL_GetError() + "); drawing in software");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    engine::log(std::string("The canvas cannot open: ") + SDL_GetError());
    return;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) engine::log(std::string("Drawing with SDL's ") + info.name + " renderer");
  storage(options_.settings.dataFolder);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
}

WebProgram::~WebProgram() {
  // The session's objects use the renderer and window, so they go before both.
  running_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  TTF_Quit();
  SDL_Quit();
}

void WebProgram::start() {
  running_ = std::make_unique<Running>(options_, window_, renderer_, audio_);
  // The runtime gets its screen size before the first scene loads.
  fitScreen();
  if (!running_->session.start(options_.scene)) {
    engine::log("No scene could be loaded");
    running_.reset();
    emscripten_cancel_main_loop();
    return;
  }
  running_->session.runtime().setPaused(false);
}

void WebProgram::fitScreen() {
  // Stays 1 x 1 if SDL cannot report a size, so no zero reaches the letterbox. The renderer's
  // output size is in device pixels, which differ from the window's size on a high-density screen.
  int w = 1, h = 1;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  engine::Runtime& rt = running_->session.runtime();
  const shell::Letterbox box = shell::fitLetterbox(w, h, shell::canvasAspect(rt, kDefaultAspect));
  running_->drawing.setLetterbox(box);
  rt.setScreenSize(box.width, box.height);
}

void WebProgram::animationFrame() {
  if (!running_) {
    BrowserStorage& s = storage(options_.settings.dataFolder);
    // The first 599 waiting frames return here; the 600th goes on without the data. At 60 frames a
    // second that is about ten seconds.
    if (!s.loaded() && ++waitedFrames_ < kMaxStorageWaitFrames) return;
    if (!s.loaded()) engine::log("Stored data did not come in time; starting without it");
    start();
    // start() clears running_ when no scene loads.
    if (!running_) return;
  }
  const double began = emscripten_get_now();
  Running& r = *running_;
  engine::Runtime& rt = r.session.runtime();
  r.overlays.setHomeButtons(shell::homeButtonsOf(rt));
  r.overlays.update(rt.screenWidth(), rt.screenHeight());
  r.panel.update(rt.screenWidth(), rt.screenHeight(), rt.time().realTime);
  SDL_Event e;
  while (SDL_PollEvent(&e)) r.input.handle(e);
  // The same three settings the constructor applied. Events come first, so a change made in the
  // panel already counts in this pass's frame.
  if (r.panel.takeChanged()) {
    r.mixer.setGrownUpVolumes(r.panel.values());
    rt.setCalm(r.panel.values().calm);
    r.drawing.setColourHelp(r.panel.values().colourHelp);
  }
  // The mixer is told only when the state changes; r.resting also lets setHidden() know whether
  // the panel still wants silence.
  if (r.panel.resting() != r.resting) {
    r.resting = r.panel.resting();
    r.mixer.setPaused(r.resting);
  }
  r.input.releaseUnderModal();
  fitScreen();
  const Uint64 now = SDL_GetPerformanceCounter();
  // Ticks are subtracted as integers and divided as doubles, so a large counter value costs no
  // precision: 16,000,000 ticks at 1,000,000,000 a second give 0.016 s.
  const auto dt = static_cast<float>(static_cast<double>(now - r.last) / static_cast<double>(SDL_GetPerformanceFrequency()));
  r.last = now;
  rt.frame(dt, dt);
  if (!firstFrameLogged_) {
    firstFrameLogged_ = true;
    engine::log("First frame drawn");
  }
  storage(options_.settings.dataFolder).flushIfWritten();
  // A page that measures (the benchmark) collects each pass's milliseconds.
  EM_ASM({ if (Module.playnestFrameTimes) Module.playnestFrameTimes.push($0); }, emscripten_get_now() - began);
}

void WebProgram::setHidden(bool hidden) {
  if (!running_) return;
  Running& r = *running_;
  engine::Runtime& rt = r.session.runtime();
  rt.setPaused(hidden);
  // A tab shown again while the panel is resting keeps the mixer paused.
  r.mixer.setPaused(hidden || r.resting);
  if (hidden) {
    // No animation frame comes while the tab is hidden: this one delivers the pause.
    rt.frame(0, 0);
    // Comes after the frame above, so what the game saves on hearing of the pause is written back
    // too.
    storage(options_.settings.dataFolder).flush();
  }
  // Restarts the clock, so hidden time is not played: without this, five minutes away would give
  // the next frame a step of 300 seconds.
  r.last = SDL_GetPerformanceCounter();
}

}  // namespace web
