#include "playhouse/sliding_puzzle/puzzle.h"

#include "engine/core/log.h"
#include "engine/time/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace playhouse {

void Puzzle::start() {
  Init();
  shuffleSlides_.clear();
  for (int pass = 0; pass < 50; ++pass) shuffle();
}

NumberBox* Puzzle::box(int x, int y) const {
  if (!isvalidRange(x) || !isvalidRange(y)) return nullptr;
  return boxes[x][y].tryGet();
}

// Top row first, so the solved board reads 1 2 3 / 4 5 6 / 7 8 9 from the top
// and the empty tile starts in the bottom-right cell.
void Puzzle::Init() {
  NumberBox& prefab = *boxprefab;
  int k = 0;
  for (int y = 2; y >= 0; --y) {
    for (int x = 0; x <= 2; ++x, ++k) {
      engine::Vec3 cell{static_cast<float>(x), static_cast<float>(y), 0};
      engine::SceneObject& copy = runtime().instantiate(prefab.object(), cell, &object(), true);
      copy.transform().setRotationZ(0);
      copy.setActive(true);
      engine::log("instantiate");
      NumberBox* tile = copy.getComponent<NumberBox>();
      std::shared_ptr<engine::Sprite> face = k < static_cast<int>(sprites.size()) ? sprites[k] : nullptr;
      tile->Init(x, y, k + 1, face, [this](int px, int py) { clicktoSwap(px, py); });
      boxes[x][y] = tile;
    }
  }
}

void Puzzle::clicktoSwap(int x, int y) { Swap(x, y, getDx(x, y), getDy(x, y)); }

void Puzzle::Swap(int x, int y, int dx, int dy) {
  engine::Ref<NumberBox> a = boxes[x][y];
  engine::Ref<NumberBox> b = boxes[x + dx][y + dy];
  boxes[x][y] = b;
  boxes[x + dx][y + dy] = a;
  a->UpdatePos(x + dx, y + dy);
  b->UpdatePos(x, y);
}

bool Puzzle::holdsEmpty(int x, int y) const { return boxes[x][y]->isempty(); }

int Puzzle::getDx(int x, int y) const {
  if (x < 2 && holdsEmpty(x + 1, y)) return 1;
  if (x > 0 && holdsEmpty(x - 1, y)) return -1;
  return 0;
}

int Puzzle::getDy(int x, int y) const {
  if (y < 2 && holdsEmpty(x, y + 1)) return 1;
  if (y > 0 && holdsEmpty(x, y - 1)) return -1;
  return 0;
}

// The visit goes on after a slide, so an empty tile moved up or right is met
// again later in the same pass and slides once more.
void Puzzle::shuffle() {
  for (int x = 0; x <= 2; ++x) {
    for (int y = 0; y <= 2; ++y) {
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
