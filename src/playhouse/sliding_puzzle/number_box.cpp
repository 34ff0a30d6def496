/*
 * Places a tile and glides it to its cell. Init stores the tile's data and hands the cell to
 * UpdatePos, which records it and starts Move; a press reports the recorded cell through swapFunc,
 * even in mid-glide.
 */
#include "playhouse/sliding_puzzle/number_box.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/render/sprite_display.h"

namespace playhouse {

void NumberBox::Init(int i, int j, int index_, std::shared_ptr<engine::Sprite> sprite, SwapFunc swapFunc_, int last) {
  index = index_;
  last_ = last;
  if (auto* display = object().getComponentInChildren<engine::SpriteDisplay>()) display->sprite = std::move(sprite);
  UpdatePos(i, j);
  swapFunc = std::move(swapFunc_);
}

void NumberBox::UpdatePos(int i, int j) {
  x = i;
  y = j;
  transform().setLocalScale({0.2f, 0.2f, 0});
  // Two running glides would both write the position each frame, so the old one ends first.
  stopRoutine(glide_);
  glide_ = startRoutine(Move());
}

// The target is read once, when the glide starts; a later UpdatePos starts a
// new glide from wherever the tile then is.
engine::Routine NumberBox::Move() {
  constexpr float duration = 0.3f;
  float elapsed = 0;
  engine::Vec3 here = transform().localPosition();
  engine::Vec2 start{here.x, here.y};
  engine::Vec2 end{static_cast<float>(x), static_cast<float>(y)};
  while (elapsed < duration) {
    engine::Vec2 p = start + (end - start) * std::min(1.f, elapsed / duration);
    transform().setLocalPosition({p.x, p.y, 0});
    elapsed += runtime().time().deltaTime;
    co_await engine::nextFrame();
  }
  // The loop ends before it draws the full distance, so the exact cell is set here.
  transform().setLocalPosition({end.x, end.y, 0});
}

void NumberBox::onPointerPress() {
  if (runtime().input().wentDown() && swapFunc) swapFunc(x, y);
}

}  // namespace playhouse
