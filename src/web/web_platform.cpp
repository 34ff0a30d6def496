#include "web/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "engine/core/log.h"
#include "engine/video/video_player.h"
#include "platform/services.h"
#include "web/fetch_http.h"
#include "web/page_links.h"

namespace web {

namespace {

sdl::WindowOptions windowOptions(const launch::ProgramOptions& options) {
  sdl::WindowOptions w;
  // The page's style sizes the canvas; SDL follows it at the device's pixel ratio.
  w.width = options.width;
  w.height = options.height;
  w.sound = !options.mute;
  w.frameSeconds = options.frameSeconds;
  return w;
}

// The page's answer whether a scene's files are in (page/scene_files.js);
// a page without that part has every file packed already.
EM_JS(int, page_scene_ready, (const char* name), {
  var ready = Module['playnestSceneReady'];
  return !ready || ready(UTF8ToString(name)) ? 1 : 0;
});

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* platform) {
  static_cast<WebPlatform*>(platform)->setHidden(e->hidden != 0);
  return EM_FALSE;
}

}  // namespace

WebPlatform::WebPlatform(const launch::ProgramOptions& options, BrowserStorage& storage)
    : SdlPlatform(windowOptions(options)), storage_(storage), dataFolder_(options.settings.dataFolder) {
  // Installed before any scene: the players close their elements while a scene goes.
  engine::VideoPlayer::setDecoder(&video_);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
}

WebPlatform::~WebPlatform() {
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  engine::VideoPlayer::setDecoder(nullptr);
}

void WebPlatform::attach(engine::Runtime& runtime) {
  SdlPlatform::attach(runtime);
  runtime_ = &runtime;
  // A scene's files may still be on their way: its load waits for them.
  runtime.setSceneReadiness([](const std::string& name) { return page_scene_ready(name.c_str()) != 0; });
}

std::unique_ptr<platform::Services> WebPlatform::makeServices(const platform::Settings& settings) const {
  return platform::makeServices(settings, std::make_unique<PageLinkOpener>(),
                                [](const platform::Network& network) { return std::make_unique<FetchHttp>(network); });
}

void WebPlatform::runFrames(const std::function<bool()>& frame) {
  frame_ = frame;
  emscripten_set_main_loop_arg(animationFrame, this, 0, true);
}

void WebPlatform::animationFrame(void* self) {
  auto& p = *static_cast<WebPlatform*>(self);
  const double began = emscripten_get_now();
  if (!p.frame_()) {
    emscripten_cancel_main_loop();
    return;
  }
  if (!p.firstFrameLogged_) {
    p.firstFrameLogged_ = true;
    engine::log("First frame drawn");
  }
  p.storage_.flushIfWritten();
  // A page that measures (the benchmark) collects each frame's milliseconds.
  EM_ASM({ if (Module.playnestFrameTimes) Module.playnestFrameTimes.push($0); }, emscripten_get_now() - began);
}

void WebPlatform::setHidden(bool hidden) {
  if (!runtime_) return;
  runtime_->setPaused(hidden);
  mixer().setPaused(hidden);
  if (hidden) {
    // No animation frame comes while the tab is hidden: this one delivers the pause.
    runtime_->frame(0, 0);
    storage_.flush();
  }
  frameSeconds();
}

}  // namespace web
