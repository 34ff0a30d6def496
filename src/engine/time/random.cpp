#include "engine/time/random.h"

#include <utility>

namespace engine {

namespace {

std::uint64_t splitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr std::uint32_t kUnitMax = (1u << 24) - 1;

}  // namespace

void Random::seed(std::uint64_t seed) {
  // SplitMix64 never yields four zero words, so the state is always valid.
  for (auto& word : s_) word = splitMix64(seed);
}

std::uint64_t Random::next() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int Random::range(int minInclusive, int maxInclusive) {
  if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
  // The span can reach 2^32 (full int range), so it is computed in 64 bits.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive) + 1;
  // Lemire: multiply a 32-bit draw by the span; reject the few low products
  // that would make some results more likely than others.
  std::uint64_t product = (next() >> 32) * span;
  std::uint64_t low = product & 0xFFFFFFFFull;
  if (low < span) {
    const std::uint64_t threshold = ((1ull << 32) - span) % span;
    while (low < threshold) {
      product = (next() >> 32) * span;
      low = product & 0xFFFFFFFFull;
    }
  }
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 32));
}

float Random::unitFromBits(std::uint32_t bits) {
  if (bits >= kUnitMax) return 1.f;
  return static_cast<float>(bits) / static_cast<float>(kUnitMax);
}

float Random::value01() { return unitFromBits(static_cast<std::uint32_t>(next() >> 40)); }

float Random::range(float min, float max) {
  const float u = value01();
  if (u >= 1.f) return max;  // exact, whatever the rounding of the line below
  return min + (max - min) * u;
}

Vec2 Random::insideUnitCircle() {
  // Rejection from the square keeps the density uniform over the disc.
  for (;;) {
    const float x = range(-1.f, 1.f);
    const float y = range(-1.f, 1.f);
    if (x * x + y * y <= 1.f) return {x, y};
  }
}

}  // namespace engine
