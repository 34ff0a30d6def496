#pragma once
// The runtime's renderer on SDL2: black bars around the letterbox, the world
// through the cameras, the UI canvases, then the platform's overlays as their
// owner last updated them.
#include <SDL.h>

#include "engine/core/runtime.h"
#include "screens/letterbox.h"
#include "screens/overlays.h"
#include "sdl/painter.h"
#include "sdl/sdl_render_device.h"

namespace sdl {

class SdlRenderer : public engine::Renderer {
 public:
  // With `present`, each picture is shown on the window when drawn.
  SdlRenderer(SDL_Renderer* renderer, bool present);

  void setLetterbox(const screens::Letterbox& box) { box_ = box; }
  const screens::Letterbox& letterbox() const { return box_; }
  // Overlays drawn over every picture from now on; nullptr for none.
  void setOverlays(const screens::Overlays* overlays) { overlays_ = overlays; }
  // Colour help (colour_patterns.h) on every picture from now on.
  void setColourHelp(bool on) { colourHelp_ = on; }
  // Off: the frame without its texts (the screenshot's backdrop picture).
  void setTextsShown(bool on) { texts_ = on; }

  void render(engine::Runtime& runtime) override;
  // What draws the runtime's off-screen images.
  SdlRenderDevice& device() { return device_; }

 private:
  SDL_Renderer* renderer_;
  bool present_;
  Painter painter_;
  SdlRenderDevice device_{renderer_, painter_};
  const screens::Overlays* overlays_ = nullptr;
  bool colourHelp_ = false;
  bool texts_ = true;
  screens::Letterbox box_;
};

}  // namespace sdl
