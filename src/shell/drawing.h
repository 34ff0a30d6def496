#pragma once
// The two passes of a frame's picture: the world through each camera, then
// the UI canvases over it.
namespace engine {
class Runtime;
}

namespace shell {

class Painter;

// Every enabled camera in drawing order: its background (the first camera,
// and any camera with a partial viewport), then the sprite displays of the
// layers in its culling mask by sorting order, then depth (farther first),
// then creation order, then the particles not under a canvas.
void drawWorld(Painter& painter, engine::Runtime& runtime);

// Every UI graphic in the runtime's UI drawing order, cut to its scroll view,
// with the moving parts of sliders and scrollbars over their own graphic, and
// the particles of effects under a canvas at their object's place in that order.
// With `colourHelp`, each colour of a colour game carries its badge
// (colour_patterns.h).
void drawUi(Painter& painter, engine::Runtime& runtime, bool colourHelp = false);

}  // namespace shell
