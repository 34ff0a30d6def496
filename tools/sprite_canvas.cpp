/*
 * Resamples, crops, measures and saves canvases of four float channels per pixel. Colours are held
 * premultiplied: draw adds the source to what its alpha lets through, and savePng divides alpha
 * out again, because PNG stores straight colour. Code that writes pixels must keep to that form,
 * or blending and saving will give wrong colours.
 */
#include "sprite_canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

namespace tools {

void Canvas::draw(const Canvas& src, float x, float y, float w, float h, float opacity, bool flip) {
  if (w <= 0 || h <= 0 || src.w_ == 0 || src.h_ == 0) return;
  const float sx = static_cast<float>(src.w_) / w, sy = static_cast<float>(src.h_) / h;  // source pixels per target pixel
  const int x0 = std::max(0, static_cast<int>(std::floor(x))), x1 = std::min(w_, static_cast<int>(std::ceil(x + w)));
  const int y0 = std::max(0, static_cast<int>(std::floor(y))), y1 = std::min(h_, static_cast<int>(std::ceil(y + h)));
  // About one tap per source pixel along each axis: shrinking 400 to 100 gives sx = 4 and 4 x 4
  // taps, while enlarging gives a single tap. Beyond a factor of 8 the taps skip source pixels.
  const int taps = std::clamp(static_cast<int>(std::ceil(std::max(sx, sy))), 1, 8);
  for (int ty = y0; ty < y1; ++ty) {
    for (int tx = x0; tx < x1; ++tx) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < taps; ++j) {
        for (int i = 0; i < taps; ++i) {
          const auto ftaps = static_cast<float>(taps);
          float u = (static_cast<float>(tx) + (static_cast<float>(i) + 0.5f) / ftaps - x) * sx;
          const float v = (static_cast<float>(ty) + (static_cast<float>(j) + 0.5f) / ftaps - y) * sy;
          if (flip) u = static_cast<float>(src.w_) - u;
          // Bilinear tap; outside the source counts as transparent.
          const float fu = u - 0.5f, fv = v - 0.5f;
          // floor, not a cast: fu = -0.5 must give -1, so that the column outside gets half the
          // weight and the edge fades.
          const int iu = static_cast<int>(std::floor(fu)), iv = static_cast<int>(std::floor(fv));
          const float du = fu - static_cast<float>(iu), dv = fv - static_cast<float>(iv);
          for (int k = 0; k < 4; ++k) {
            const int cu = iu + (k & 1), cv = iv + (k >> 1);
            if (cu < 0 || cv < 0 || cu >= src.w_ || cv >= src.h_) continue;
            const float weight = ((k & 1) ? du : 1 - du) * ((k >> 1) ? dv : 1 - dv);
            const float* p = src.at(cu, cv);
            for (int c = 0; c < 4; ++c) acc[c] += p[c] * weight;
          }
        }
      }
      const float scale = opacity / static_cast<float>(taps * taps);
      float* d = at(tx, ty);
      const float keep = 1 - acc[3] * scale;
      for (int c = 0; c < 4; ++c) d[c] = acc[c] * scale + d[c] * keep;
    }
  }
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
  // Parts outside this canvas are not copied, and the result still has the size asked for.
  Canvas out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (x + i >= 0 && y + j >= 0 && x + i < w_ && y + j < h_) std::copy_n(at(x + i, y + j), 4, out.at(i, j));
  return out;
}

bool Canvas::inkBounds(int& x0, int& y0, int& x1, int& y1) const {
  // The inverted start lets the first inked pixel set both ends; with no ink x1 stays -1 and the
  // result is false. The bounds are inclusive, so the width is x1 - x0 + 1.
  x0 = w_, y0 = h_, x1 = -1, y1 = -1;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (at(x, y)[3] > 0.02f) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  return x1 >= 0;
}

void Canvas::savePng(const std::filesystem::path& path) const {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
  auto* bytes = static_cast<uint8_t*>(surface->pixels);
  for (int y = 0; y < h_; ++y) {
    uint8_t* row = bytes + static_cast<std::size_t>(y) * surface->pitch;
    for (int x = 0; x < w_; ++x) {
      const float* p = at(x, y);
      const float a = std::clamp(p[3], 0.0f, 1.0f);
      for (int c = 0; c < 3; ++c) {
        const float straight = a > 0 ? p[c] / a : 0.0f;
        row[x * 4 + c] = static_cast<uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255));
      }
      row[x * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  }
  // Written under another name and renamed once complete, so a failed write leaves the final path
  // untouched. The surface is freed before the error check, so the throw does not leak it.
  const auto part = std::filesystem::path(path).concat(".part");
  const int rc = IMG_SavePNG(surface, part.c_str());
  SDL_FreeSurface(surface);
  if (rc != 0) throw std::runtime_error("cannot write " + part.string() + ": " + IMG_GetError());
  std::filesystem::rename(part, path);
}

}  // namespace tools
