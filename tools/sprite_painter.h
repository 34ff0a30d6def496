#pragma once
// Paints sprites of a book. Text is drawn with SDL2_ttf; everything else is
// computed here, so no window or renderer is needed.
#include <map>
#include <mutex>
#include <string>

#include "sprite_book.h"
#include "sprite_canvas.h"

typedef struct _TTF_Font TTF_Font;

namespace tools {

// Fonts by size. SDL2_ttf is not safe to call from two threads at once, so
// every use goes through one lock.
class FontShelf {
 public:
  explicit FontShelf(std::string path) : path_(std::move(path)) {}
  ~FontShelf();
  FontShelf(const FontShelf&) = delete;
  FontShelf& operator=(const FontShelf&) = delete;

  // `text` in white with the given outline width, as a premultiplied canvas.
  Canvas render(const std::string& text, int size, int outline);

 private:
  TTF_Font* font(int size);
  std::string path_;
  std::mutex lock_;
  std::map<int, TTF_Font*> fonts_;
};

class SpritePainter {
 public:
  SpritePainter(const SpriteBook& book, FontShelf& fonts) : book_(book), fonts_(fonts) {}

  Canvas paint(const SpriteDef& sprite) const;

 private:
  void paintShape(Canvas& canvas, const Layer& layer) const;
  void paintText(Canvas& canvas, const Layer& layer) const;
  void paintSprite(Canvas& canvas, const Layer& layer) const;
  Canvas cutPiece(const SpriteDef& sprite) const;

  const SpriteBook& book_;
  FontShelf& fonts_;
};

}  // namespace tools
