#pragma once
// What a platform gives the program: the main loop and its timing, pointer
// and touch input, drawing, sound, picture and video decoding, the outside
// services (HTTP and opening links among them), the storage folder, and the
// window's size and full screen. The desktop program implements it on an SDL
// window (src/shell); a browser build implements the same on the page. The
// engine and the games never see it: a platform hands its pieces to the
// runtime (renderer, listener, decoders) and to the installed services. Our
// own screens (src/screens) draw through the platform's painter (painter.h).
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/render/render_device.h"
#include "engine/storage/assets.h"
#include "engine/video/video_player.h"
#include "platform/painter.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace platform {

// In pixels.
struct ScreenSize {
  int width = 0, height = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // The main loop: calls `frame` once per shown frame until it returns false
  // (the desktop as fast as the display and the game's frame-rate cap allow,
  // a browser on the page's animation frames).
  virtual void runFrames(const std::function<bool()>& frame) = 0;
  // Frame timing: real seconds since the previous call.
  virtual float frameSeconds() = 0;
  // Pointer and touch: hands this frame's presses, moves and releases (and
  // the window's focus) to the runtime, the screens over the game first.
  // False once the user ended the program.
  virtual bool pollInput() = 0;

  // Drawing: the renderer of each frame's picture, and the device behind the
  // runtime's off-screen images.
  virtual engine::Renderer& renderer() = 0;
  virtual engine::RenderDevice& renderDevice() = 0;
  // Sound output: plays what the runtime's audio starts; nullptr without a
  // sound device (the game then runs silent).
  virtual engine::AudioListener* soundOutput() = 0;

  // Picture decoding for the runtime's assets: files (the pixels may wait
  // until first drawn) and bytes in memory (downloads).
  virtual engine::ImageDecoder imageDecoder() const = 0;
  virtual engine::ImageBytesDecoder imageBytesDecoder() const = 0;
  // Video decoding for the video players.
  virtual engine::VideoDecoder& videoDecoder() = 0;

  // The outside services as this platform provides them (services.h),
  // among them HTTP (`http`) and opening a link (`links`).
  virtual std::unique_ptr<Services> makeServices(const Settings& settings) const = 0;
  // The storage folder: preferences, saves, analytics and the log.
  virtual std::filesystem::path storageFolder() const = 0;

  // The window's drawing area.
  virtual ScreenSize screenSize() const = 0;
  // Full screen as the window is now; setFullScreen is the user's choice and
  // outweighs the game's requests from then on.
  virtual bool fullScreen() const = 0;
  virtual void setFullScreen(bool on) = 0;
};

}  // namespace platform
