#pragma once
// The three-by-three sliding puzzle: nine tiles copied from a template, built
// in solved order and shuffled by 50 passes of random legal slides of the
// empty tile on start. A press on a tile beside the empty cell swaps the two.
//
// Cells: x is the column (0..2, left to right), y the row (0..2, bottom to
// top); cell (x, y) sits at local position (x, y, 0) in the board's frame.
#include <array>
#include <memory>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "playhouse/sliding_puzzle/number_box.h"

namespace playhouse {

class Puzzle : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<Puzzle>& c) {
    c.field("boxprefab", &Puzzle::boxprefab).field("sprites", &Puzzle::sprites);
  }

  // The template tile. It may be an inactive object of the scene; copies are active.
  engine::Ref<NumberBox> boxprefab;
  // sprites[n - 1] is the face of tile n; sprites[8] that of the empty tile.
  std::vector<std::shared_ptr<engine::Sprite>> sprites;

  void start() override;

  // The tile in cell (x, y), or nullptr before the board is built.
  NumberBox* box(int x, int y) const;
  // Every slide of the empty tile made by the start-up shuffle, in order.
  const std::vector<engine::Vec2>& shuffleSlides() const { return shuffleSlides_; }

 private:
  void Init();
  void clicktoSwap(int x, int y);
  void Swap(int x, int y, int dx, int dy);
  int getDx(int x, int y) const;
  int getDy(int x, int y) const;
  void shuffle();
  engine::Vec2 getValidPos(int x, int y);
  static bool isvalidRange(int n) { return n >= 0 && n <= 2; }
  bool isrepeatMove(engine::Vec2 pos) const;
  bool holdsEmpty(int x, int y) const;

  std::array<std::array<engine::Ref<NumberBox>, 3>, 3> boxes;  // [x][y]
  engine::Vec2 lastmove{0, 0};
  std::vector<engine::Vec2> shuffleSlides_;
};

}  // namespace playhouse
