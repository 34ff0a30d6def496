#pragma once
// What off-screen rendering asks of a renderer. The runtime's Graphics
// (graphics.h) decides what is drawn where and when; a device only carries it
// out: the desktop program's SDL device, or the recording device of headless
// runs and tests (recording_render_device.h). A new image effect is a new
// shader program here and a component above; nothing else changes.
//
// Depth buffers have no counterpart on a 2D renderer: the bits asked for are
// kept on the RenderImage and drawing order stands in for depth.
#include <string>

namespace engine {

class Camera;
class Graphics;
class Material;
class RenderImage;
class Shader;

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // Off-screen targets can be drawn into and sampled.
  virtual bool supportsImageEffects() const = 0;
  // The device can run this drawing program ("replacement", "fourTapDownsample", ...).
  virtual bool supportsProgram(const std::string& program) const = 0;

  virtual void createTarget(RenderImage& image) = 0;
  virtual void destroyTarget(RenderImage& image) = 0;

  // Draws what `camera` shows into `target`: the camera's view fills an
  // off-screen target whole, or lands on its pixel rectangle of the screen.
  // With a replacement shader only the drawables whose shader has a
  // counterpart for its value of tag `tag` are drawn, in that form.
  virtual void drawCamera(Camera& camera, RenderImage& target, const Shader* replacement, const std::string& tag) = 0;
  // Draws `source` (or the global texture the material's shader reads) over
  // the whole of `destination` through `material`; no material copies.
  virtual void blit(const RenderImage* source, RenderImage& destination, const Material* material,
                    const Graphics& graphics) = 0;
  // A new frame of the screen begins.
  virtual void beginFrame() {}
};

}  // namespace engine
