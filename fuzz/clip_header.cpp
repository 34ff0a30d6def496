// Video clip headers as the assets read them for a clip's length: the first
// bytes of a WebM file, and an MP4 file read box by box.
#include <cmath>
#include <cstdint>

#include "engine/video/clip_header.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(fuzz::text(data, size));

  for (auto length : {engine::matroskaLength(bytes), engine::clipLength(fuzz::writeScratchFile("clip.mp4", bytes))})
    if (length) fuzz::require(std::isfinite(*length) && *length >= 0, "a length is a finite number of seconds");
  return 0;
}
