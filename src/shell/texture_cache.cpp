/*
 * Keeps one SDL texture for each runtime texture, keyed by address, and uploads the pixels again
 * when the revision number changes. Each entry holds a weak reference to its source, so the cache
 * does not keep pictures alive; dropUnused frees the entries whose source has gone.
 */
#include "shell/texture_cache.h"

#include <vector>

#include "engine/log.h"

namespace shell {

// Must run while the renderer still exists, because SDL frees a renderer's textures along with it.
TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

bool TextureCache::upload(const engine::Texture& source, Entry& entry) {
  const int w = source.width(), h = source.height();
  // The runtime keeps row 0 at the bottom; SDL wants the top row first.
  std::vector<engine::Color32> rows(source.pixels().size());
  for (int y = 0; y < h; ++y)
    std::copy_n(source.pixels().begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                rows.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w);
  return SDL_UpdateTexture(entry.texture, nullptr, rows.data(), w * 4) == 0;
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
    // The entry stays with a null texture, so later calls for the same picture return nullptr
    // without trying again or repeating the log line.
    if (!e.texture) {
      engine::log("Texture '" + texture->name() + "' cannot be drawn: " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    upload(*texture, e);
    return e.texture;
  }
  if (e.texture && e.revision != texture->revision()) {
    // Recorded before the upload, so a failed upload is not retried until the revision changes
    // again.
    e.revision = texture->revision();
    upload(*texture, e);
  }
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

}  // namespace shell
