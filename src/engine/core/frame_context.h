#pragma once
// What the frame's subsystems (tweens, sequences, delayed calls, physics,
// audio) need from the runtime: the clocks, the fault boundary and the
// random numbers. Holding this instead of the whole runtime keeps them below
// it in the include order.
#include "engine/core/fault_boundary.h"
#include "engine/time/time.h"

namespace engine {

class Random;

struct FrameContext {
  const Time& time;
  FaultBoundary& faults;
  Random& random;
  const bool& paused;  // the application is in the background
};

}  // namespace engine
