#pragma once
// The sprite manifest, read and checked: every sprite becomes a list of layers
// (shapes, text, other sprites) drawn in order, or a piece cut out of another
// sprite. Templates let a family of sprites share one drawing.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tools {

struct Point {
  float x = 0, y = 0;
};

// Straight (not premultiplied) colour, channels 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

enum class LayerKind {
  Circle, Ellipse, Rect, RoundRect, Triangle, Diamond, Polygon, Ngon, Star, Heart, Crescent, Cross, Blob, Line, Arc,
  Text, Sprite
};

// One drawing step. Geometry is in the sprite's pixels, origin top left, y down.
// Boxed shapes fill `size` centred on `at`; points-based shapes (polygon, line)
// use `points`; an arc is a ring segment of `radius` from `from` to `to` degrees
// (0 = right, 90 = down).
struct Layer {
  LayerKind kind = LayerKind::Rect;
  Point at, size;
  float rotate = 0;        // degrees, clockwise, about `at` (or the centre of the points)
  std::optional<Rgba> fill, fillBottom, outline;
  float width = 0;         // outline width
  float blur = 0;          // soft edge in pixels, for shadows and glows
  float opacity = 1;
  float radius = 0;        // roundrect corners, rounding of stars and crosses, arc radius
  int sides = 5;           // ngon sides, star points
  float inner = 0.5f;      // star inner radius, cross bar thickness, crescent bite
  float thickness = 8;     // line and arc stroke
  float from = 0, to = 180;
  std::vector<Point> points;
  std::string text;        // text to write, or the sprite to draw
  float height = 0;        // font size in pixels
  bool flip = false;       // mirror a drawn sprite
  bool clip = false;       // paint only over what is already there (spots, stripes, bellies)
  int seed = 1;            // blob outline
};

struct Piece {
  std::string of;
  int columns = 1, rows = 1, column = 0, row = 0;
  bool ghost = false;      // a faint version for the slot the piece belongs in
};

struct SpriteDef {
  std::string name;
  int width = 0, height = 0;
  std::vector<Layer> layers;
  std::optional<Piece> piece;
};

class SpriteBook {
 public:
  // Reads and checks the manifest; throws ManifestError naming the sprite and layer.
  static SpriteBook load(const std::filesystem::path& path);

  const std::vector<SpriteDef>& sprites() const { return sprites_; }
  const SpriteDef& get(const std::string& name) const { return sprites_[index_.at(name)]; }

 private:
  std::vector<SpriteDef> sprites_;
  std::map<std::string, std::size_t> index_;
};

}  // namespace tools
