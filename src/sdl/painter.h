#pragma once
// Drawing in runtime screen pixels (origin bottom left of the letterbox) on
// an SDL renderer: tinted, textured quads with any four corners, plain
// rectangles, clipping, and texts laid out by the runtime's layoutText. Our
// own screens see it as a platform::Painter.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/storage/assets.h"
#include "engine/core/math.h"
#include "engine/render/text_layout.h"
#include "platform/painter.h"
#include "screens/letterbox.h"
#include "sdl/text_drawer.h"
#include "sdl/texture_cache.h"

namespace sdl {

using platform::cornersOf;
using platform::Corners;
using platform::Uv;

// What a text needs to be drawn: where its rectangle's local units land on
// the screen, and how many screen pixels one local unit is.
struct TextPlacement {
  std::function<engine::Vec2(engine::Vec2)> toScreen;  // local point, origin at the rectangle's bottom left
  float pixelsPerUnit = 1;
};

class Painter final : public platform::Painter {
 public:
  Painter(SDL_Renderer* renderer, std::filesystem::path fontFile);
  ~Painter() override;
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  SDL_Renderer* sdl() const { return renderer_; }
  void begin(const screens::Letterbox& box);
  void end();
  // Draws into `target` (an SDL render target of `width` x `height`) from now
  // on, its own pixels as the screen pixels; nullptr goes back to the window
  // within `box`.
  void drawInto(SDL_Texture* target, int width, int height, const screens::Letterbox& box);
  const screens::Letterbox& box() const { return box_; }
  int width() const override { return box_.width; }
  int height() const override { return box_.height; }

  // A texture of nullptr fills the quad with the colour.
  void quad(const Corners& corners, SDL_Texture* texture, Uv uv, engine::Color color);
  void rect(engine::Rect r, engine::Color color) override { quad(cornersOf(r), nullptr, {}, color); }
  bool picture(const Corners& corners, const std::shared_ptr<engine::Texture>& texture, Uv uv,
               engine::Color color) override;
  // A soft round dot (particles, spinner, bullets) centred at `centre`.
  void dot(engine::Vec2 centre, float diameter, engine::Color color) override;
  void clip(std::optional<engine::Rect> screenRect) override;
  // Triangles of a mesh, positions in screen pixels, v = 0 at the bottom;
  // a texture of nullptr fills them with the vertex colours.
  void geometry(const std::vector<engine::Vec2>& positions, const std::vector<engine::Color32>& colours,
                const std::vector<engine::Vec2>& uvs, const std::vector<int>& indices, SDL_Texture* texture);

  // While recording, quads (and the dots and rectangles made of them) draw
  // nothing: what each would draw is folded into a signature, and the
  // rectangle it would touch kept, so a caller can tell whether a picture
  // drawn before would come out the same. Anything else drawn meanwhile
  // spoils the recording (a signature of 0).
  void startRecording();
  std::uint64_t stopRecording();
  // The pixels the recorded quads touch, in SDL's coordinates of the target.
  const std::vector<SDL_Rect>& recordedAreas() const { return areas_; }
  // Folds a value of the caller's (a clear colour, a size) into the recording.
  void fold(std::uint64_t value);

  SDL_Texture* texture(const std::shared_ptr<engine::Texture>& t) { return textures_.get(t); }
  TextDrawer& textDrawer() { return text_; }

  // Draws plain text in a rectangle of `size` local units the way layoutText
  // places it. Lines holding a link are fitted to their layout box, so a tap
  // lands on the link where it is drawn; other lines keep their natural
  // width, shrunk only where they would cross the rectangle.
  void text(const std::string& plain, float fontSize, engine::Vec2 size, engine::TextAlignment alignment,
            const std::vector<engine::TextLink>& links, const TextPlacement& placement, engine::Color color);
  // The same for a text laid out already (TextDrawer::laidOut keeps a text
  // component's layout between frames).
  void text(const TextDrawer::Laid& laid, float fontSize, engine::Vec2 size, engine::TextAlignment alignment,
            const TextPlacement& placement, engine::Color color);
  // The same in plain screen pixels.
  void label(const std::string& plain, float pixelSize, engine::Rect screenRect, engine::TextAlignment alignment,
             engine::Color color) override;

 private:
  SDL_FPoint toSdl(engine::Vec2 p) const { return {p.x, static_cast<float>(box_.height) - p.y}; }
  SDL_Renderer* renderer_;
  TextureCache textures_;
  TextDrawer text_;
  SDL_Texture* dot_ = nullptr;
  SDL_Texture* target_ = nullptr;  // drawInto's, nullptr for the screen
  screens::Letterbox box_;
  void record(const std::array<SDL_FPoint, 4>& corners, SDL_Texture* texture, const Uv& uv, SDL_Color colour);
  bool recording_ = false;
  bool spoilt_ = false;
  std::uint64_t signature_ = 0;
  std::vector<SDL_Rect> areas_;
  // geometry()'s working lists, kept so a steady frame draws without allocating.
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<int> orderedIndices_;
};

}  // namespace sdl
