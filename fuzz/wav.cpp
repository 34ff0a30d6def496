// Sound files as the assets read them.
#include <cmath>
#include <cstdint>

#include "engine/storage/assets.h"
#include "fuzz_support.h"

// Writes the input to a scratch file, since the reader is given a path, and checks what an
// accepted clip must hold; a refused one ends the input quietly.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = fuzz::writeScratchFile("sound.wav", fuzz::text(data, size));

  auto clip = engine::readWav(file, "sound");

  if (!clip) return 0;
  fuzz::require(clip->channels >= 1 && clip->sampleRate >= 1, "a clip has channels and a rate");
  // Zero channels has already stopped the run above, so the remainder never divides by zero. Two
  // channels with five samples would fail here.
  fuzz::require(!clip->samples.empty() && clip->samples.size() % static_cast<std::size_t>(clip->channels) == 0,
                "a clip holds whole frames");
  fuzz::require(std::isfinite(clip->length) && clip->length > 0, "a clip has a length");
  return 0;
}
