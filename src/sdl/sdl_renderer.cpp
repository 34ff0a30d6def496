/*
 * Each render call clears the whole output to black, then draws world, UI and overlays in that
 * order through one painter.
 */
#include "sdl/sdl_renderer.h"

#include "sdl/drawing.h"

namespace sdl {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool present)
    : renderer_(renderer), present_(present), painter_(renderer, TextDrawer::defaultFontFile()) {}

void SdlRenderer::render(engine::Runtime& runtime) {
  const double now = runtime.time().realTime;
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);

  painter_.begin(box_);
  device_.setLetterbox(box_);
  device_.attach(runtime);
  runtime.guard("draw world", [&] { drawWorld(painter_, runtime); });
  runtime.guard("draw ui", [&] { drawUi(painter_, runtime, colourHelp_, texts_); });
  // Repeated here in case the UI pass ended early, since a clip left from a UI item would cut the
  // overlays.
  painter_.clip(std::nullopt);
  if (overlays_) runtime.guard("draw overlays", [&] { overlays_->draw(painter_, runtime.assets(), now); });
  painter_.end();
  if (present_) SDL_RenderPresent(renderer_);
}

}  // namespace sdl
