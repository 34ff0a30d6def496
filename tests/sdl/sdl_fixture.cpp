/*
 * Gives the drawing tests a screen held in memory and ways to read colours from it. SoftwareScreen
 * stacks a surface, an SDL software renderer on it and the program's SdlRenderer on that; draw()
 * renders a runtime into the surface, and pixel() then reads what the last draw left there.
 * Picture offers the same lookup for a decoded PNG. Both count y from the bottom although their
 * rows are stored top first.
 */
#include "sdl_fixture.h"

#include <cstring>
#include <set>
#include <sstream>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

namespace sdltest {

namespace fs = std::filesystem;

engine::Color32 Picture::at(int x, int yFromBottom) const {
  x = std::clamp(x, 0, width - 1);
  int y = std::clamp(height - 1 - yFromBottom, 0, height - 1);
  return rows[static_cast<std::size_t>(y) * width + x];
}

int Picture::distinctColours() const {
  std::set<std::uint32_t> seen;
  for (auto c : rows) seen.insert((std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b);
  return static_cast<int>(seen.size());
}

Picture readPng(const fs::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) throw std::runtime_error("cannot read " + file.string() + ": " + IMG_GetError());
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  Picture p;
  p.width = s->w;
  p.height = s->h;
  p.rows.resize(static_cast<std::size_t>(s->w) * s->h);
  // Copied row by row because a surface's pitch may exceed width * 4, while rows is packed without
  // gaps.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&p.rows[static_cast<std::size_t>(y) * s->w], static_cast<Uint8*>(s->pixels) + y * s->pitch,
                static_cast<std::size_t>(s->w) * 4);
  SDL_FreeSurface(s);
  return p;
}

int colourDistance(engine::Color32 a, engine::Color32 b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string describe(engine::Color32 c) {
  std::ostringstream o;
  o << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
  return o.str();
}

SoftwareScreen::SoftwareScreen(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  if (!sdl_) throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
  drawing_ = std::make_unique<sdl::SdlRenderer>(sdl_, false);
  drawing_->setLetterbox({0, 0, width, height});
  drawing_->setOverlays(&overlays_);
}

SoftwareScreen::~SoftwareScreen() {
  // Reverse order of creation: the drawing was built on sdl_, and sdl_ draws into surface_.
  drawing_.reset();
  SDL_DestroyRenderer(sdl_);
  SDL_FreeSurface(surface_);
}

void SoftwareScreen::draw(engine::Runtime& runtime) { drawing_->render(runtime); }

engine::Color32 SoftwareScreen::pixel(int x, int yFromBottom) const {
  x = std::clamp(x, 0, surface_->w - 1);
  // With 720 rows, y 0 from the bottom reads row 719 and y 719 reads row 0; points outside read
  // the nearest edge pixel.
  int y = std::clamp(surface_->h - 1 - yFromBottom, 0, surface_->h - 1);
  auto* px = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
  return {px[0], px[1], px[2], 255};
}

bool SoftwareScreen::save(const std::filesystem::path& file) const {
  SDL_Surface* opaque = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
  bool ok = opaque && IMG_SavePNG(opaque, file.c_str()) == 0;
  if (opaque) SDL_FreeSurface(opaque);
  return ok;
}

}  // namespace sdltest
