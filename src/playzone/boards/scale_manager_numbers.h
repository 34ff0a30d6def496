#pragma once
// The number board: 10 numbers, a walk of one number a second; leaving the walk also stops the board's own source.
#include "playzone/boards/say_pulse_board.h"

namespace playzone {

class ScaleManagerNumbers : public SayPulseBoard {
 public:
  static void reflect(engine::ClassBuilder<ScaleManagerNumbers>& c) {
    reflectBoard(c, boardRow("ScaleManagerNumbers"));
  }

  ScaleManagerNumbers() : SayPulseBoard(boardRow("ScaleManagerNumbers")) {}
};

}  // namespace playzone
