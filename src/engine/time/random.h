#pragma once
// The runtime's one seedable source of random numbers (runtime.random()).
//
// Algorithm, so a seed gives the same draws everywhere: the 64-bit seed is
// expanded into four state words by SplitMix64; draws come from
// xoshiro256** 1.0 (Blackman and Vigna). Integer ranges use the top bits of
// one draw with Lemire's multiply-and-reject method, so they are unbiased.
// Float draws take the top 24 bits of one draw onto the closed interval
// [0, 1] (0 and 1 are both reachable).
#include <array>
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { this->seed(seed); }

  void seed(std::uint64_t seed);

  // A raw 64-bit draw.
  std::uint64_t next();
  // Uniform integer from minInclusive to maxInclusive, both included; the
  // bounds may come in either order.
  int range(int minInclusive, int maxInclusive);
  // Uniform float from min to max, both ends included.
  float range(float min, float max);
  // Uniform float in [0, 1], both ends included.
  float value01();
  // Uniform point inside the unit circle (the rim included).
  Vec2 insideUnitCircle();

  // Maps the 24-bit value `bits` (0 .. 2^24 - 1) onto [0, 1]; the float draws use it.
  static float unitFromBits(std::uint32_t bits);

 private:
  std::array<std::uint64_t, 4> s_{};
};

}  // namespace engine
