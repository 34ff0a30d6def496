#pragma once
// One tile of the sliding puzzle. The board tells it its cell; the tile glides
// there in 0.3 s and reports presses back to the board.
#include <functional>
#include <memory>

#include "engine/storage/assets.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace playhouse {

class NumberBox : public engine::Component {
 public:
  using SwapFunc = std::function<void(int, int)>;

  static void reflect(engine::ClassBuilder<NumberBox>& c) { c.field("index", &NumberBox::index); }

  int index = 0;  // 1 to the number of cells; the last is the empty tile

  // Shows `sprite` on the tile's sprite display (its own or its first child's);
  // `last` is the index of the empty tile (9 on three by three).
  void Init(int i, int j, int index, std::shared_ptr<engine::Sprite> sprite, SwapFunc swapFunc, int last = 9);
  // Takes cell (i, j) and starts the glide there; a glide still running is
  // replaced, so the tile always comes to rest on its newest cell.
  void UpdatePos(int i, int j);
  engine::Routine Move();
  bool isempty() const { return index == last_; }

  int cellX() const { return x; }
  int cellY() const { return y; }

  void onPointerPress() override;

 private:
  int x = 0;
  int y = 0;
  int last_ = 9;
  SwapFunc swapFunc;
  engine::RoutineId glide_;
};

}  // namespace playhouse
