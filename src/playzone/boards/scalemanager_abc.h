#pragma once
// The alphabet board: 26 letters, a walk of one letter a second.
#include "playzone/boards/say_pulse_board.h"

namespace playzone {

class ScalemanagerABC : public SayPulseBoard {
 public:
  static void reflect(engine::ClassBuilder<ScalemanagerABC>& c) { reflectBoard(c, boardRow("ScalemanagerABC")); }

  ScalemanagerABC() : SayPulseBoard(boardRow("ScalemanagerABC")) {}
};

}  // namespace playzone
