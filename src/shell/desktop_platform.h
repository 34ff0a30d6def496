#pragma once
// The desktop platform: an SDL window with its renderer (hardware where
// there is some, software otherwise), SDL2_mixer for sound, SDL2_image for
// pictures, ffmpeg for video, curl and the desktop's link opener for the
// outside services, the data folder on disk.
#include <filesystem>
#include <functional>
#include <memory>

#include <SDL.h>

#include "engine/core/runtime.h"
#include "platform/platform.h"
#include "sdl/audio_mixer.h"
#include "shell/ffmpeg_decoder.h"
#include "sdl/input_mapper.h"
#include "screens/letterbox.h"
#include "shell/options.h"
#include "screens/overlays.h"
#include "sdl/sdl_renderer.h"

namespace shell {

class DesktopPlatform final : public platform::Platform {
 public:
  // Opens SDL (sound too unless muted) and the window, and installs the video
  // decoder; the sound stack's own complaints go to `logFile`.
  DesktopPlatform(const ProgramOptions& options, const std::filesystem::path& logFile);
  ~DesktopPlatform() override;
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  // The window and its renderer are up.
  bool opened() const;
  // Opens the sound device, quietly; false when there is none.
  bool openSound();
  // Draws `runtime`'s frames and hears its sounds from now on.
  void attach(engine::Runtime& runtime);
  void detach();
  // Maps the window's events to `runtime` with `overlays` first; a close of
  // the window ends the program only once `quitAllowed` says so; F11 toggles
  // full screen unless `kiosk`.
  void mapInput(engine::Runtime& runtime, screens::Overlays& overlays, std::function<bool()> quitAllowed, bool kiosk);

  sdl::AudioMixer& mixer() { return mixer_; }
  sdl::SdlRenderer& drawing() { return *drawing_; }
  sdl::InputMapper& input() { return *input_; }
  // The game's full-screen requests reach the window unless the user chose.
  void followDisplay();
  // The letterbox of the window's drawing area for a game of `aspect`.
  screens::Letterbox letterbox(float aspect) const;

  void runFrames(const std::function<bool()>& frame) override;
  float frameSeconds() override;
  bool pollInput() override;
  engine::Renderer& renderer() override { return *drawing_; }
  engine::RenderDevice& renderDevice() override { return drawing_->device(); }
  engine::AudioListener* soundOutput() override { return sound_ ? &mixer_ : nullptr; }
  engine::ImageDecoder imageDecoder() const override;
  engine::ImageBytesDecoder imageBytesDecoder() const override;
  engine::VideoDecoder& videoDecoder() override { return video_; }
  std::unique_ptr<platform::Services> makeServices(const platform::Settings& settings) const override;
  std::filesystem::path storageFolder() const override { return dataFolder_; }
  platform::ScreenSize screenSize() const override;
  bool fullScreen() const override;
  void setFullScreen(bool on) override;

 private:
  struct Systems;
  struct Window;

  // Holds the frame to the rate the game asked for (vsync may allow more).
  static void capFrameRate(Uint64 frameStart);

  std::filesystem::path dataFolder_;
  std::filesystem::path logFile_;
  std::unique_ptr<Systems> systems_;
  std::unique_ptr<Window> window_;
  sdl::AudioMixer mixer_;
  FfmpegDecoder video_;
  bool sound_ = false;
  std::unique_ptr<sdl::SdlRenderer> drawing_;
  std::unique_ptr<sdl::InputMapper> input_;
  std::function<bool()> quitAllowed_;
  engine::Runtime* attached_ = nullptr;
  bool kiosk_ = false;
  bool fullScreenLocked_ = false;
  bool fullScreenSeen_ = false;
  Uint64 last_ = 0;
};

}  // namespace shell
