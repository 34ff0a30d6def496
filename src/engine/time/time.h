#pragma once
#include <cstdint>

namespace engine {

// The runtime's clocks. Only realTime may follow the wall clock (the desktop
// program feeds it); tests drive every clock.
struct Time {
  float deltaTime = 0;        // this frame's game time step (0 while paused)
  float unscaledDeltaTime = 0;
  double time = 0;            // game time since launch; stands still in the background
  double realTime = 0;        // real time since launch
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  double fixedTime = 0;       // game time of the fixed steps run so far
  bool inFixedStep = false;
  std::uint64_t frameCount = 0;
  static constexpr float maxDeltaTime = 1.f / 3.f;
};

// Game time is summed from float frame steps; this absorbs their rounding so
// that a wait, delay or duration of whole frames ends on the frame it should.
inline constexpr double kTimeSlack = 1e-6;

}  // namespace engine
