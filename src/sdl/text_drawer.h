#pragma once
// Lines of text as SDL textures, rendered white with SDL2_ttf (DejaVu) so a
// vertex colour can tint them. Sizes are rounded up to a short ladder of
// rendered sizes and scaled down when drawn, so tweened texts do not fill the
// cache with one texture per frame.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/ref.h"
#include "engine/render/text_layout.h"

namespace engine {
class Text;
}

namespace sdl {

class TextDrawer {
 public:
  TextDrawer(SDL_Renderer* renderer, std::filesystem::path fontFile);
  ~TextDrawer();
  TextDrawer(const TextDrawer&) = delete;
  TextDrawer& operator=(const TextDrawer&) = delete;

  struct Line {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels at renderedSize
    int renderedSize = 0;
  };
  // The line at about `pixelSize`; nullptr for empty text or without a font.
  const Line* line(const std::string& utf8, float pixelSize);
  // Forgets lines and texts not drawn for a while; call once per drawn frame.
  void endFrame();

  // A text laid out in a rectangle of some size: the plain text, its links,
  // the layout and, per line, its bytes and whether a link touches it.
  struct Laid {
    std::string plain;
    std::vector<engine::TextLink> links;
    engine::TextLayout layout;
    std::vector<std::string> lineBytes;
    std::vector<bool> lineHasLink;
  };
  static void layOut(Laid& into, float fontSize, engine::Vec2 size, engine::TextAlignment alignment);
  // The text component as drawn in a rectangle of `size`, kept from frame to
  // frame and laid out again only when its text, rich-text flag, font size or
  // alignment, or the size, changed.
  const Laid& laidOut(const engine::Text& text, engine::Vec2 size);

  // The font file: $PLAYNEST_FONT, else the DejaVu file found at build time.
  static std::filesystem::path defaultFontFile();

 private:
  TTF_Font* font(int size);
  struct Cached {
    Line line;
    unsigned lastUsed = 0;
  };
  // Lines by rendered size and bytes, found by a view of the bytes.
  using LineKey = std::pair<int, std::string>;
  struct LineOrder {
    using is_transparent = void;
    static std::pair<int, std::string_view> view(const LineKey& k) { return {k.first, k.second}; }
    static std::pair<int, std::string_view> view(const std::pair<int, std::string_view>& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return view(a) < view(b);
    }
  };
  // A text component's layout with what it was made from. The life token
  // tells a component from a later one at the same address.
  struct KeptText {
    engine::LifeToken life;
    std::string source;
    bool richText = false;
    int fontSize = 0;
    engine::TextAlignment alignment{};
    engine::Vec2 size{};
    Laid laid;
    unsigned lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  std::filesystem::path fontFile_;
  bool warned_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<LineKey, Cached, LineOrder> lines_;
  std::unordered_map<const engine::Text*, KeptText> texts_;
  unsigned frame_ = 0;
};

}  // namespace sdl
