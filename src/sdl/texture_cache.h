#pragma once
// The runtime's textures as SDL textures: uploaded on first use and again
// after the texture changed (its revision moved), only the changed rectangle
// when the copy here is the one the texture's changes are counted from;
// dropped once the runtime lets go of the texture.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/storage/assets.h"

namespace sdl {

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // nullptr when the texture cannot be made (a line in the log, once).
  SDL_Texture* get(const std::shared_ptr<engine::Texture>& texture);
  void dropUnused();
  // Uploads made so far (a texture made, refreshed or partly refreshed).
  std::uint64_t uploads() const { return uploads_; }
  // Whether every pixel of a texture made here is opaque, as last uploaded.
  static bool opaque(SDL_Texture* texture);

 private:
  struct Entry {
    std::weak_ptr<engine::Texture> source;
    SDL_Texture* texture = nullptr;
    unsigned revision = 0;
  };
  bool upload(const engine::Texture& source, Entry& entry);
  static void markOpacity(SDL_Texture* texture, const engine::Texture& source, engine::PixelRect area, bool wasOpaque);
  bool uploadArea(const engine::Texture& source, Entry& entry, engine::PixelRect area);
  static void applySampling(const engine::Texture& source, SDL_Texture* texture);

  SDL_Renderer* renderer_;
  std::unordered_map<const engine::Texture*, Entry> entries_;
  std::vector<engine::Color32> rows_;  // scratch rows, flipped for SDL
  std::uint64_t uploads_ = 0;
};

}  // namespace sdl
