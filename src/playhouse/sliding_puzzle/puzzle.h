#pragma once
// The sliding puzzle: a square of tiles copied from a template, built in
// solved order and shuffled by 50 passes of random legal slides of the
// empty tile on start. A press on a tile beside the empty cell swaps the two.
// Level 1 is three by three (8 tiles), the next level four by four (15); the
// board shrinks its cells so the bigger square covers the same place.
//
// Cells: x is the column (0 at the left), y the row (0 at the bottom); cell
// (x, y) sits at local position (x, y, 0) in the board's frame.
#include <memory>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "playhouse/sliding_puzzle/number_box.h"

namespace playhouse {

class Puzzle : public engine::Component {
 public:
  static constexpr const char* kLevelFamily = "slidingpuzzle";
  // Slides after which leaving the puzzle unsolved counts as a missed round.
  static constexpr int kSlidesForAMiss = 40;

  static void reflect(engine::ClassBuilder<Puzzle>& c) {
    c.field("boxprefab", &Puzzle::boxprefab)
        .field("sprites", &Puzzle::sprites)
        .field("largeSprites", &Puzzle::largeSprites);
  }

  // The template tile. It may be an inactive object of the scene; copies are active.
  engine::Ref<NumberBox> boxprefab;
  // sprites[n - 1] is the face of tile n; sprites[8] that of the empty tile.
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  // The same for four by four: fifteen faces, then the empty tile's.
  std::vector<std::shared_ptr<engine::Sprite>> largeSprites;

  void start() override;
  void onDestroy() override;

  // Tiles a side (3 or 4), fixed for the round when the puzzle starts.
  int side() const { return side_; }
  // The tile in cell (x, y), or nullptr before the board is built.
  NumberBox* box(int x, int y) const;
  // Every slide of the empty tile made by the start-up shuffle, in order.
  const std::vector<engine::Vec2>& shuffleSlides() const { return shuffleSlides_; }
  // Every tile in its place after the child's slides.
  bool solved() const { return solved_; }

 private:
  void Init();
  void clicktoSwap(int x, int y);
  void Swap(int x, int y, int dx, int dy);
  int getDx(int x, int y) const;
  int getDy(int x, int y) const;
  void shuffle();
  engine::Vec2 getValidPos(int x, int y);
  bool isvalidRange(int n) const { return n >= 0 && n < side_; }
  bool isrepeatMove(engine::Vec2 pos) const;
  bool holdsEmpty(int x, int y) const;
  bool inOrder() const;

  int side_ = 3;
  std::vector<std::vector<engine::Ref<NumberBox>>> boxes;  // [x][y]
  engine::Vec2 lastmove{0, 0};
  std::vector<engine::Vec2> shuffleSlides_;
  int slides_ = 0;
  bool solved_ = false;
  bool roundCounted_ = false;
};

}  // namespace playhouse
