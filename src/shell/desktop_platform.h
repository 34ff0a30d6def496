#pragma once
// The desktop platform: the SDL window, sound and input every SDL platform
// shares (sdl_platform.h), with a loop held to the display and the game's
// frame-rate cap, ffmpeg for video, curl and the desktop's link opener for
// the outside services, and the data folder on disk.
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/runtime.h"
#include "platform/platform.h"
#include "sdl/sdl_platform.h"
#include "shell/ffmpeg_decoder.h"
#include "launch/options.h"

namespace shell {

class DesktopPlatform final : public sdl::SdlPlatform {
 public:
  // Opens SDL (sound too unless muted) and the window, and installs the video
  // decoder; the sound stack's own complaints go to `logFile`.
  DesktopPlatform(const launch::ProgramOptions& options, const std::filesystem::path& logFile);
  ~DesktopPlatform() override;

  // The video's sound joins the mixer's too.
  void attach(engine::Runtime& runtime) override;

  void runFrames(const std::function<bool()>& frame) override;
  engine::VideoDecoder& videoDecoder() override { return video_; }
  std::unique_ptr<platform::Services> makeServices(const platform::Settings& settings) const override;
  std::filesystem::path storageFolder() const override { return dataFolder_; }

 private:
  // Holds the frame to the rate the game asked for (vsync may allow more).
  static void capFrameRate(Uint64 frameStart);

  FfmpegDecoder video_;
  std::filesystem::path dataFolder_;
};

}  // namespace shell
