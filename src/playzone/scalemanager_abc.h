#pragma once
// The alphabet board: 26 letters, a walk of one letter a second.
#include "playzone/say_pulse_board.h"

namespace playzone {

class ScalemanagerABC : public SayPulseBoard {
 public:
  static void reflect(engine::ClassBuilder<ScalemanagerABC>& c) { reflectBoard(c, "ABCbuttons", "SayAlphabet", false); }

  ScalemanagerABC();
};

}  // namespace playzone
