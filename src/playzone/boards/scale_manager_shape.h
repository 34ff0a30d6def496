#pragma once
// The shape board: 10 shapes, a walk of one shape every 3.5 s; its song is the numbers song.
#include "playzone/boards/say_pulse_board.h"

namespace playzone {

class ScaleManagerShape : public SayPulseBoard {
 public:
  static void reflect(engine::ClassBuilder<ScaleManagerShape>& c) { reflectBoard(c, boardRow("ScaleManagerShape")); }

  ScaleManagerShape() : SayPulseBoard(boardRow("ScaleManagerShape")) {}
};

}  // namespace playzone
