#pragma once
// What every SDL platform shares of the platform interface: SDL itself and
// the window with its renderer (hardware where there is some, software
// otherwise), the mixer, the picture decoder, the window's events as the
// runtime's input, its size and full screen, and the frame clock. A platform
// on SDL adds its main loop, its video decoder, its outside services and its
// storage folder.
#include <filesystem>
#include <functional>
#include <memory>

#include <SDL.h>

#include "engine/core/runtime.h"
#include "platform/platform.h"
#include "screens/letterbox.h"
#include "screens/overlays.h"
#include "sdl/audio_mixer.h"
#include "sdl/input_mapper.h"
#include "sdl/sdl_renderer.h"

namespace sdl {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullScreen = false;  // the user's choice at start: the game's requests do not change it
  bool sound = true;
  // Above 0, every frame is this many seconds of game time whatever the
  // real time was: a driven clock for tests and recordings.
  float frameSeconds = 0;
  // Runs the sound stack's first steps, which print complaints of their own
  // on stderr; by default as they are.
  std::function<void(const std::function<void()>&)> quietly;
};

class SdlPlatform : public platform::Platform {
 public:
  // Opens SDL (its sound too when asked) and the window.
  explicit SdlPlatform(WindowOptions options);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // The window and its renderer are up.
  bool opened() const;
  // Opens the sound device; false when there is none.
  bool openSound();
  // Draws `runtime`'s frames and hears its sounds from now on.
  virtual void attach(engine::Runtime& runtime);
  void detach();
  // Maps the window's events to `runtime` with `overlays` first; a close of
  // the window ends the program only once `quitAllowed` says so; F11 toggles
  // full screen unless `kiosk`.
  void mapInput(engine::Runtime& runtime, screens::Overlays& overlays, std::function<bool()> quitAllowed, bool kiosk);

  AudioMixer& mixer() { return mixer_; }
  SdlRenderer& drawing() { return *drawing_; }
  InputMapper& input() { return *input_; }
  // The window is minimised (or not mapped to input yet: false).
  bool minimized() const { return input_ && input_->minimized(); }
  // The game's full-screen requests reach the window unless the user chose.
  void followDisplay();
  // The letterbox of the window's drawing area for a game of `aspect`.
  screens::Letterbox letterbox(float aspect) const;

  float frameSeconds() override;
  bool pollInput() override;
  engine::Renderer& renderer() override { return *drawing_; }
  engine::RenderDevice& renderDevice() override { return drawing_->device(); }
  engine::AudioListener* soundOutput() override { return sound_ ? &mixer_ : nullptr; }
  engine::ImageDecoder imageDecoder() const override;
  engine::ImageBytesDecoder imageBytesDecoder() const override;
  platform::ScreenSize screenSize() const override;
  bool fullScreen() const override;
  void setFullScreen(bool on) override;

 protected:
  // The performance counter when the current frame's time was taken.
  Uint64 frameStart() const { return last_; }
  bool soundOpen() const { return sound_; }

 private:
  struct Systems;
  struct Window;

  std::function<void(const std::function<void()>&)> quietly_;
  std::unique_ptr<Systems> systems_;
  std::unique_ptr<Window> window_;
  AudioMixer mixer_;
  bool sound_ = false;
  std::unique_ptr<SdlRenderer> drawing_;
  std::unique_ptr<InputMapper> input_;
  std::function<bool()> quitAllowed_;
  engine::Runtime* attached_ = nullptr;
  bool kiosk_ = false;
  bool fullScreenLocked_ = false;
  bool fullScreenSeen_ = false;
  Uint64 last_ = 0;
  float fixedFrameSeconds_ = 0;
};

}  // namespace sdl
