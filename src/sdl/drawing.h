#pragma once
// The two passes of a frame's picture: the world through each camera, then
// the UI canvases over it.
#include <string>

#include "engine/core/math.h"

namespace engine {
class Camera;
class Runtime;
class Shader;
}  // namespace engine

namespace sdl {

class Painter;

// Where a camera's picture lands and in which form its drawables are drawn:
// the camera's pixel rectangle `from` is stretched onto `to` of the painter's
// pixels (the same rectangle on the screen; a whole render target).
struct CameraView {
  engine::Rect from, to;
  const engine::Shader* replacement = nullptr;
  std::string tag;
  engine::Vec2 place(engine::Vec2 screen) const;
  float scaleY() const;
};

// The sprite displays of the layers in the camera's culling mask by sorting
// order, then depth (farther first), then creation order, then the particles
// not under a canvas; with a replacement shader only those whose shader's
// tag has a counterpart in it, tinted as it says. No background.
void drawCameraView(Painter& painter, engine::Runtime& runtime, engine::Camera& camera, const CameraView& view);

// Every enabled camera in drawing order through the runtime's Graphics (its
// render moments and image effects; the device draws the background and
// drawCameraView), or black without a camera.
void drawWorld(Painter& painter, engine::Runtime& runtime);

// Every UI graphic in the runtime's UI drawing order, cut to its scroll view,
// with the moving parts of sliders and scrollbars over their own graphic, and
// the particles of effects under a canvas at their object's place in that order.
// With `colourHelp`, each colour of a colour game carries its badge
// (colour_patterns.h).
// `texts` false leaves the texts out: what each text stands on, for checking it can be read.
void drawUi(Painter& painter, engine::Runtime& runtime, bool colourHelp = false, bool texts = true);

}  // namespace sdl
