#include "sdl/texture_cache.h"

#include <vector>

#include "engine/core/log.h"

namespace sdl {

namespace {
// A full upload of a big picture needs a big scratch buffer once; keeping it
// between frames would hold megabytes for stroke uploads of a few kilobytes.
constexpr std::size_t kKeptScratchPixels = 1u << 20;
// The user data of a texture whose every pixel is opaque.
char opaqueMark;
}  // namespace

bool TextureCache::opaque(SDL_Texture* texture) { return texture && SDL_GetTextureUserData(texture) == &opaqueMark; }

void TextureCache::markOpacity(SDL_Texture* texture, const engine::Texture& source, engine::PixelRect area,
                               bool wasOpaque) {
  bool all = wasOpaque;
  for (int y = area.y; all && y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x)
      if (source.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(source.width()) +
                          static_cast<std::size_t>(x)].a != 255) {
        all = false;
        break;
      }
  SDL_SetTextureUserData(texture, all ? &opaqueMark : nullptr);
}

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

bool TextureCache::upload(const engine::Texture& source, Entry& entry) {
  markOpacity(entry.texture, source, {0, 0, source.width(), source.height()}, true);
  return uploadArea(source, entry, {0, 0, source.width(), source.height()});
}

bool TextureCache::uploadArea(const engine::Texture& source, Entry& entry, engine::PixelRect area) {
  ++uploads_;
  const int w = source.width(), h = source.height();
  // The runtime keeps row 0 at the bottom; SDL wants the top row first.
  rows_.resize(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
  for (int row = 0; row < area.height; ++row) {
    int y = area.y + area.height - 1 - row;
    std::copy_n(source.pixels().begin() + static_cast<std::ptrdiff_t>(y) * w + area.x, area.width,
                rows_.begin() + static_cast<std::ptrdiff_t>(row) * area.width);
  }
  SDL_Rect target{area.x, h - area.y - area.height, area.width, area.height};
  bool ok = SDL_UpdateTexture(entry.texture, &target, rows_.data(), area.width * 4) == 0;
  if (rows_.capacity() > kKeptScratchPixels) rows_ = {};
  return ok;
}

void TextureCache::applySampling(const engine::Texture& source, SDL_Texture* texture) {
  // SDL's renderer always clamps at the edge; a repeating texture is drawn
  // clamped too (nothing here draws tiles).
  SDL_SetTextureScaleMode(texture, source.filter == engine::TextureFilter::Point ? SDL_ScaleModeNearest
                                                                                 : SDL_ScaleModeLinear);
}

SDL_Texture* TextureCache::get(const std::shared_ptr<engine::Texture>& texture) {
  if (!texture) return nullptr;
  auto [it, fresh] = entries_.try_emplace(texture.get());
  Entry& e = it->second;
  if (!fresh && e.source.expired()) {
    // A new texture at the address of one that is gone.
    if (e.texture) SDL_DestroyTexture(e.texture);
    e = Entry{};
    fresh = true;
  }
  if (fresh) {
    e.source = texture;
    e.revision = texture->revision();
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->width(),
                                  texture->height());
    if (!e.texture) {
      engine::log("Texture '" + texture->name() + "' cannot be drawn: " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    applySampling(*texture, e.texture);
    upload(*texture, e);
    texture->changesTaken();
    return e.texture;
  }
  if (e.texture && e.revision != texture->revision()) {
    engine::PixelRect area = texture->changedArea();
    if (e.revision == texture->changesSince() && !area.empty()) {
      // Only the changed area can make an opaque texture see-through.
      markOpacity(e.texture, *texture, area, opaque(e.texture));
      uploadArea(*texture, e, area);
    } else
      upload(*texture, e);
    e.revision = texture->revision();
    texture->changesTaken();
  }
  if (e.texture) applySampling(*texture, e.texture);
  return e.texture;
}

void TextureCache::dropUnused() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sdl
