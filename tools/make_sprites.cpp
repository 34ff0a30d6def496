// Paints every sprite of the sprite manifest: generated/sprites/NAME.png.
// `--sheet FILE` also writes one overview picture of them all, named, for
// looking the set over; `--match TEXT` keeps only names holding TEXT on it.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include <SDL.h>
#include <SDL_ttf.h>

#include "manifest.h"
#include "parallel.h"
#include "sprite_book.h"
#include "sprite_painter.h"

namespace fs = std::filesystem;

namespace tools {
namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Lays the pictures whose names hold match out in a grid, each above its name. Picture i is named
// by sprite i, so all must keep the order of the book.
void writeSheet(const fs::path& path, const SpriteBook& book, const std::vector<Canvas>& all, FontShelf& fonts,
                const std::string& match) {
  std::vector<const Canvas*> pictures;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (book.sprites()[i].name.find(match) == std::string::npos) continue;
    pictures.push_back(&all[i]);
    names.push_back(book.sprites()[i].name);
  }
  const int cell = 150, label = 22, columns = 12;
  const int count = static_cast<int>(pictures.size());
  if (count == 0) throw std::runtime_error("no sprite name holds \"" + match + "\"");
  // Rounds up so a part-filled last row still gets its space: 25 pictures give (25 + 11) / 12 = 3
  // rows.
  const int rows = (count + columns - 1) / columns;
  Canvas sheet(columns * cell, rows * (cell + label));
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x) {
      // A light checkerboard shows which parts of a sprite are transparent.
      const bool dark = ((x / 10) + (y / 10)) % 2;
      sheet.blend(x, y, dark ? Rgba{0.86f, 0.86f, 0.88f, 1} : Rgba{0.95f, 0.95f, 0.96f, 1}, 1);
    }
  for (int i = 0; i < count; ++i) {
    const Canvas& pic = *pictures[i];
    // A row is a cell plus its label high, so picture 14 lands in column 2 of row 1, at x 300, y
    // 172.
    const float x = static_cast<float>(i % columns * cell), y = static_cast<float>(i / columns * (cell + label));
    // Shrinks to fit 140 by 140 pixels but never enlarges: a 280 by 140 picture gets scale 0.5 and
    // is drawn 140 by 70, centred in its cell.
    const float scale = std::min(1.0f, std::min((cell - 10.0f) / static_cast<float>(pic.width()), (cell - 10.0f) / static_cast<float>(pic.height())));
    const float w = static_cast<float>(pic.width()) * scale, h = static_cast<float>(pic.height()) * scale;
    sheet.draw(pic, x + (cell - w) / 2, y + (cell - h) / 2, w, h, 1, false);
    Canvas name = fonts.render(names[i], 11, 0);
    // Only the alpha of the rendered name is used, as the strength of one dark text colour. A name
    // wider than 146 pixels is cut there, so it cannot run into the next cell.
    for (int ty = 0; ty < name.height(); ++ty)
      for (int tx = 0; tx < name.width() && tx < cell - 4; ++tx)
        sheet.blend(static_cast<int>(x) + 3 + tx, static_cast<int>(y) + cell + 2 + ty, Rgba{0.1f, 0.1f, 0.15f, 1},
                    name.at(tx, ty)[3]);
  }
  sheet.savePng(path);
}

int generate(const ToolOptions& options) {
  const SpriteBook book = SpriteBook::load(options.manifest);
  if (options.checkOnly) {
    std::printf("sprites: %zu sprites, manifest is fine\n", book.sprites().size());
    return 0;
  }
  const std::string fontPath = options.extra.count("font") ? options.extra.at("font") : kDefaultFont;
  if (!fs::exists(fontPath))
    throw std::runtime_error("the font " + fontPath + " is missing; install it with ./dev setup (Debian package fonts-dejavu-core)");
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL2_ttf cannot start: ") + TTF_GetError());

  fs::create_directories(options.out);
  // Sized before the workers start, so each one fills its own slot without a lock.
  std::vector<Canvas> pictures(book.sprites().size());
  std::vector<std::string> names;
  {
    // The enclosing block ends before TTF_Quit, so the shelf and the painter are destroyed while
    // SDL_ttf is still running.
    FontShelf fonts(fontPath);
    const SpritePainter painter(book, fonts);
    std::mutex errorLock;
    std::string firstError;
    parallelFor(book.sprites().size(), options.jobs, [&](std::size_t i) {
      const SpriteDef& sprite = book.sprites()[i];
      // An error is kept rather than thrown out of the worker, so the remaining sprites are still
      // painted. With several errors, the worker that takes the lock first decides which one is
      // reported, not the manifest order.
      try {
        pictures[i] = painter.paint(sprite);
        pictures[i].savePng(options.out / (sprite.name + ".png"));
      } catch (const std::exception& e) {
        std::lock_guard guard(errorLock);
        if (firstError.empty()) firstError = "sprite \"" + sprite.name + "\": " + e.what();
      }
    });
    if (!firstError.empty()) throw std::runtime_error(firstError);
    if (options.extra.count("sheet")) writeSheet(options.extra.at("sheet"), book, pictures, fonts,
                 options.extra.count("match") ? options.extra.at("match") : "");
  }
  TTF_Quit();

  for (const auto& s : book.sprites()) names.push_back(s.name);
  // Reached only when every sprite was saved, so a failed run neither prunes old pictures nor
  // renews the stamp.
  pruneAndRecord(options.out, ".sprites.index", names, ".png");
  if (!options.stamp.empty()) touchStamp(options.stamp);
  std::printf("sprites: %zu pictures in %s\n", names.size(), options.out.string().c_str());
  return 0;
}

}  // namespace
}  // namespace tools

int main(int argc, char** argv) { return tools::runTool("sprites", argc, argv, {"font", "sheet", "match"}, tools::generate); }
