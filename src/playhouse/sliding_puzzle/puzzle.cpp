#include "playhouse/sliding_puzzle/puzzle.h"

#include "engine/core/log.h"
#include "engine/time/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "levels/family_levels.h"

namespace playhouse {

void Puzzle::start() {
  side_ = static_cast<int>(levels::rungFor(runtime(), kLevelFamily).amount) == 4 ? 4 : 3;
  if (side_ != 3) {
    // The bottom-left cell stays put and the top-right one too: the square covers the same place.
    engine::Vec3 s = transform().localScale();
    const float shrink = 2.f / static_cast<float>(side_ - 1);
    transform().setLocalScale({s.x * shrink, s.y * shrink, s.z});
  }
  Init();
  shuffleSlides_.clear();
  for (int pass = 0; pass < 50; ++pass) shuffle();
}

NumberBox* Puzzle::box(int x, int y) const {
  if (!isvalidRange(x) || !isvalidRange(y) || boxes.empty()) return nullptr;
  return boxes[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].tryGet();
}

// Top row first, so the solved board reads 1 2 3 / 4 5 6 / 7 8 9 from the top
// and the empty tile starts in the bottom-right cell.
void Puzzle::Init() {
  NumberBox& prefab = *boxprefab;
  const auto& faces = side_ == 3 ? sprites : largeSprites;
  const int last = side_ * side_;
  boxes.assign(static_cast<std::size_t>(side_), std::vector<engine::Ref<NumberBox>>(static_cast<std::size_t>(side_)));
  int k = 0;
  for (int y = side_ - 1; y >= 0; --y) {
    for (int x = 0; x < side_; ++x, ++k) {
      engine::Vec3 cell{static_cast<float>(x), static_cast<float>(y), 0};
      engine::SceneObject& copy = runtime().instantiate(prefab.object(), cell, &object(), true);
      copy.transform().setRotationZ(0);
      copy.setActive(true);
      engine::log("instantiate");
      NumberBox* tile = copy.getComponent<NumberBox>();
      std::shared_ptr<engine::Sprite> face = k < static_cast<int>(faces.size()) ? faces[static_cast<std::size_t>(k)] : nullptr;
      tile->Init(x, y, k + 1, face, [this](int px, int py) { clicktoSwap(px, py); }, last);
      boxes[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = tile;
    }
  }
}

void Puzzle::clicktoSwap(int x, int y) {
  const int dx = getDx(x, y), dy = getDy(x, y);
  Swap(x, y, dx, dy);
  if (solved_ || (dx == 0 && dy == 0)) return;
  ++slides_;
  if (!inOrder()) return;
  solved_ = roundCounted_ = true;
  levels::endRound(*this, kLevelFamily, levels::Outcome::Success);
}

// A child who worked at the puzzle for a long while and left it unsolved
// missed this round; a look and a few slides count for nothing.
void Puzzle::onDestroy() {
  if (roundCounted_ || slides_ < kSlidesForAMiss) return;
  roundCounted_ = true;
  levels::endRound(*this, kLevelFamily, levels::Outcome::Miss);
}

void Puzzle::Swap(int x, int y, int dx, int dy) {
  auto& a0 = boxes[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
  auto& b0 = boxes[static_cast<std::size_t>(x + dx)][static_cast<std::size_t>(y + dy)];
  engine::Ref<NumberBox> a = a0;
  engine::Ref<NumberBox> b = b0;
  a0 = b;
  b0 = a;
  a->UpdatePos(x + dx, y + dy);
  b->UpdatePos(x, y);
}

bool Puzzle::holdsEmpty(int x, int y) const {
  return boxes[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]->isempty();
}

bool Puzzle::inOrder() const {
  for (int x = 0; x < side_; ++x)
    for (int y = 0; y < side_; ++y)
      if (box(x, y)->index != (side_ - 1 - y) * side_ + x + 1) return false;
  return true;
}

int Puzzle::getDx(int x, int y) const {
  if (x < side_ - 1 && holdsEmpty(x + 1, y)) return 1;
  if (x > 0 && holdsEmpty(x - 1, y)) return -1;
  return 0;
}

int Puzzle::getDy(int x, int y) const {
  if (y < side_ - 1 && holdsEmpty(x, y + 1)) return 1;
  if (y > 0 && holdsEmpty(x, y - 1)) return -1;
  return 0;
}

// The visit goes on after a slide, so an empty tile moved up or right is met
// again later in the same pass and slides once more.
void Puzzle::shuffle() {
  for (int x = 0; x < side_; ++x) {
    for (int y = 0; y < side_; ++y) {
      if (!holdsEmpty(x, y)) continue;
      engine::Vec2 dir = getValidPos(x, y);
      shuffleSlides_.push_back(dir);
      Swap(x, y, static_cast<int>(dir.x), static_cast<int>(dir.y));
    }
  }
}

// Every cell has at least two legal directions and at most one of them is
// the reverse of the last slide, so the draws end.
engine::Vec2 Puzzle::getValidPos(int x, int y) {
  static constexpr engine::Vec2 directions[4] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
  while (true) {
    engine::Vec2 dir = directions[runtime().random().range(0, 3)];
    if (!isvalidRange(x + static_cast<int>(dir.x)) || !isvalidRange(y + static_cast<int>(dir.y))) continue;
    if (isrepeatMove(dir)) continue;
    lastmove = dir;
    return dir;
  }
}

bool Puzzle::isrepeatMove(engine::Vec2 pos) const {
  engine::Vec2 d = engine::Vec2{-pos.x, -pos.y} - lastmove;
  return d.x * d.x + d.y * d.y < 1e-10f;
}

}  // namespace playhouse
