#pragma once
// Off-screen rendering on SDL2's renderer: render targets are target
// textures, cameras draw through the painter, and the shader programs are
// made of what every SDL renderer offers (target textures, blend modes,
// colour and alpha modulation, linear-filtered scaling):
//   replacement        the camera's drawables in their counterpart's tint
//   fourTapDownsample  four copies of the read texture, each shifted by one
//                      of the material's "_Taps" texels and added at a quarter
//                      over opaque black, then halved (linear) down to the
//                      destination
//   fastDownsample     the same with one unshifted copy
//   glowComposite      "_Mode" 0: the source, then "_BlurTex" added
//                      "_Outter" times (a fraction as a last, dimmer add),
//                      then "_BlurRamp" over it, so the light stays outside;
//                      1: the added blur alone; 2: "_BlurRamp" (the mask) alone
// Colours of the glow image are weighted by its coverage, since an add
// multiplies by the source's alpha.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/render/render_device.h"
#include "sdl/drawing.h"
#include "sdl/painter.h"

namespace engine {
class Graphics;
class Runtime;
}  // namespace engine

namespace sdl {

class SdlRenderDevice : public engine::RenderDevice {
 public:
  SdlRenderDevice(SDL_Renderer* renderer, Painter& painter);
  ~SdlRenderDevice() override;
  SdlRenderDevice(const SdlRenderDevice&) = delete;
  SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

  // Becomes the device of `runtime`'s Graphics (once per runtime).
  void attach(engine::Runtime& runtime);
  // The window's letterbox the screen's pixels are in.
  void setLetterbox(const screens::Letterbox& box) { box_ = box; }

  bool supportsImageEffects() const override;
  bool supportsProgram(const std::string& program) const override;
  void createTarget(engine::RenderImage& image) override;
  void destroyTarget(engine::RenderImage& image) override;
  void drawCamera(engine::Camera& camera, engine::RenderImage& target, const engine::Shader* replacement,
                  const std::string& tag) override;
  void blit(const engine::RenderImage* source, engine::RenderImage& destination, const engine::Material* material,
            const engine::Graphics& graphics) override;
  void beginFrame() override { screenCleared_ = false; }

 private:
  // Makes `image` the drawing target; the rectangle it covers in SDL's pixels.
  SDL_Rect bind(const engine::RenderImage& image);
  void backToScreen();
  void fill(const SDL_Rect& area, SDL_Color colour);
  void copy(SDL_Texture* from, const SDL_Rect* part, const SDL_Rect& to, SDL_BlendMode mode, Uint8 colourMod,
            Uint8 alphaMod);
  void composite(SDL_Texture* source, const SDL_Rect& to, const engine::Material& material);
  void downsample(SDL_Texture* in, int width, int height, const SDL_Rect& to, const std::vector<engine::Vec2>* taps);
  // The device's own intermediate pictures of a downsample, by step.
  SDL_Texture* scratch(int index, int width, int height);
  struct Scratch {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t holds = 0;  // the signature of what it was last made from, 0 when unknown
  };
  std::vector<Scratch> scratch_;

  // What an off-screen target is known to hold: the signature of the drawing
  // that made it, and the rectangles that drawing can have touched (beyond
  // them the target is clear to transparent black), or the whole target. A
  // drawing with the same signature would give the same pixels, so it is
  // skipped; anything else drawn into the target forgets it.
  struct Known {
    SDL_Texture* texture = nullptr;
    std::uint64_t signature = 0;
    std::vector<SDL_Rect> areas;
  };
  Known* entryOf(SDL_Texture* texture);
  // The entry of a target whose pixels are known; nullptr otherwise.
  Known* knownOf(SDL_Texture* texture);
  // The pixels are unknown from now on (something else is drawn in).
  void forget(SDL_Texture* texture);
  // The target goes.
  void release(SDL_Texture* texture);
  Known& remember(SDL_Texture* texture, std::uint64_t signature);
  // The signature of a camera's drawing into the bound off-screen target.
  std::uint64_t viewSignature(engine::Camera& camera, const CameraView& view, bool clear, SDL_Color background);
  // The composite's light and the picture's own glowing shapes laid on only
  // where the glow image has anything; false when what is known does not
  // allow it (the caller then lays them on whole).
  bool compositeKnown(const SDL_Rect& to, const engine::RenderImage& blur, const engine::RenderImage& ramp,
                      float intensity);
  std::vector<Known> known_;
  const engine::RenderImage* destinationImage_ = nullptr;

  SDL_Renderer* renderer_;
  Painter& painter_;
  screens::Letterbox box_;
  bool screenCleared_ = false;
  engine::Graphics* graphics_ = nullptr;
  std::weak_ptr<const int> graphicsLife_;
  engine::Runtime* runtime_ = nullptr;
};

}  // namespace sdl
