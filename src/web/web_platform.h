#pragma once
// The browser platform: the SDL canvas, sound and input every SDL platform
// shares (sdl_platform.h) with the page's own parts: the main loop on the
// browser's animation frames, the page's video element for cartoons, fetch
// and new tabs for the outside services, and the data folder in the
// browser's storage, written back after every frame that wrote to it.
// A hidden tab is the application's pause: the game hears of it in a frame
// of its own at once (a hidden tab gets no animation frames) and the data is
// written back; a shown tab resumes.
#include <filesystem>
#include <functional>

#include "platform/platform.h"
#include "sdl/sdl_platform.h"
#include "launch/options.h"
#include "web/browser_storage.h"
#include "web/page_video.h"

namespace web {

class WebPlatform final : public sdl::SdlPlatform {
 public:
  WebPlatform(const launch::ProgramOptions& options, BrowserStorage& storage);
  ~WebPlatform() override;

  void attach(engine::Runtime& runtime) override;
  // Hands the loop to the browser and does not return: the caller's stack
  // (the session, the screens) stays as it is for the page's life.
  void runFrames(const std::function<bool()>& frame) override;
  engine::VideoDecoder& videoDecoder() override { return video_; }
  std::unique_ptr<platform::Services> makeServices(const platform::Settings& settings) const override;
  std::filesystem::path storageFolder() const override { return dataFolder_; }

  void setHidden(bool hidden);

 private:
  static void animationFrame(void* self);

  PageVideoDecoder video_;
  BrowserStorage& storage_;
  std::filesystem::path dataFolder_;
  std::function<bool()> frame_;
  engine::Runtime* runtime_ = nullptr;
  bool firstFrameLogged_ = false;
};

}  // namespace web
