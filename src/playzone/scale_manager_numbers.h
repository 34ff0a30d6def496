#pragma once
// The number board: 10 numbers, a walk of one number a second; leaving the walk also stops the board's own source.
#include "playzone/say_pulse_board.h"

namespace playzone {

class ScaleManagerNumbers : public SayPulseBoard {
 public:
  static void reflect(engine::ClassBuilder<ScaleManagerNumbers>& c) { reflectBoard(c, "Numbersbuttons", "SayNumber", true); }

  ScaleManagerNumbers();
};

}  // namespace playzone
