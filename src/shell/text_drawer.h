#pragma once
// Lines of text as SDL textures, rendered white with SDL2_ttf (DejaVu) so a
// vertex colour can tint them. Sizes are rounded up to a short ladder of
// rendered sizes and scaled down when drawn, so tweened texts do not fill the
// cache with one texture per frame.
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>

namespace shell {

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
  // Forgets lines not drawn for a while; call once per drawn frame.
  void endFrame();

  // The font file: $PLAYNEST_FONT, else the DejaVu file found at build time.
  static std::filesystem::path defaultFontFile();

 private:
  TTF_Font* font(int size);
  struct Cached {
    Line line;
    unsigned lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  std::filesystem::path fontFile_;
  bool warned_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::pair<int, std::string>, Cached> lines_;
  unsigned frame_ = 0;
};

}  // namespace shell
