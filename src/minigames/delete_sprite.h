#pragma once
// A scratch card's cover: wherever the finger passes over the picture its
// pixels become fully transparent, in a brush stroke of radius `erSize`
// texture pixels that stays continuous however fast the finger moves
// (brush_stroke.h). Works on a private copy of the picture's texture, so the
// shared texture asset is never changed.
//
// The object carries a SpriteDisplay showing a whole texture (not a part of
// an atlas) and a collider whose world box covers the picture; the hit
// point maps to pixels through the world box of the collider the pointer is
// over. `playnest check` refuses a negative `erSize`, a collider of zero
// size and a sprite cut from part of its texture.
//
// The working pixels are the copy's own (8 bits per channel, written in
// place), and each stroke frame marks only its pixel box as changed, so the
// renderer uploads that rectangle alone.
#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "engine/storage/assets.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"
#include "engine/scene/reflect.h"
#include "engine/render/sprite_display.h"
#include "minigames/brush_stroke.h"

namespace minigames {

class DeleteSprite : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<DeleteSprite>& c) {
    c.field("erSize", &DeleteSprite::erSize)
        .op("UpdateTexture", &DeleteSprite::UpdateTexture)
        .state("Drawing", [](const DeleteSprite& s) { return s.Drawing; })
        .state("lastPos", [](const DeleteSprite& s) { return std::vector<int>{s.lastPos.x, s.lastPos.y}; })
        .check([](const DeleteSprite& self) { return self.configurationProblem(); });
  }

  std::shared_ptr<engine::Texture> m_Texture;
  // The working pixels: row by row from the bottom, pixel (x, y) at y * W + x.
  std::span<engine::Color32> m_Colors;
  engine::RaycastHit hit;
  engine::Ref<engine::SpriteDisplay> spriteRend;
  engine::Color32 zeroAlpha{0, 0, 0, 0};
  int erSize = 0;
  PixelPoint lastPos;
  bool Drawing = false;

  void start() override;
  void update() override;

  // Erases along the stroke from `lastPos` to the current hit and shows the result.
  void UpdateTexture();

  // What the scene configured that cannot work ("" when nothing).
  std::string configurationProblem() const;

  // Pixels that were not transparent in the picture, and how many of them
  // have been erased since start.
  std::size_t coveredPixels() const { return covered_; }
  std::size_t erasedPixels() const { return erased_; }
  // erased / covered; 1 for a picture with nothing to erase.
  float erasedFraction() const;

 private:
  bool makeCopy();
  void showCopy();
  // Logs `what` once for this component.
  void refuse(const char* what);

  std::size_t covered_ = 0;
  std::size_t erased_ = 0;
  bool refused_ = false;
};

}  // namespace minigames
