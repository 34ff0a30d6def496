#pragma once
// The fill of a colouring page: from a tapped pixel, every pixel reachable
// through its four neighbours without crossing a line takes the colour. A
// line is a dark, mostly opaque pixel of the page as drawn (so a region
// filled with a dark colour can be filled again); the soft edge of a line is
// light enough to be filled, so colour reaches the line without a halo.
#include <span>
#include <vector>

#include "engine/storage/assets.h"

namespace minigames {

bool isLinePixel(engine::Color32 c);

class FloodFill {
 public:
  // Takes the lines of the page as drawn; fills stop at them from now on.
  void setLines(std::span<const engine::Color32> page, int width, int height);
  // Fills the region of (x, y) in a width x height picture with `color`;
  // returns the changed rectangle, empty when (x, y) lies on a line or
  // outside the picture. Without lines of this size, the lines are taken
  // from `pixels` first.
  engine::PixelRect fill(std::span<engine::Color32> pixels, int width, int height, int x, int y, engine::Color32 color);

 private:
  struct Span {
    int y, x0, x1;  // a row's run [x0, x1) whose neighbours are still to visit
  };
  std::vector<unsigned char> lines_;
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> visited_;
  std::vector<Span> pending_;
};

}  // namespace minigames
