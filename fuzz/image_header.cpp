// Picture headers: the asset loader's size probe, from a file and from
// memory, and the download check's probe.
#include <cstdint>

#include "engine/storage/assets.h"
#include "fuzz_support.h"
#include "platform/content_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes = fuzz::text(data, size);
  auto file = fuzz::writeScratchFile("picture", bytes);

  auto fromMemory = engine::imageSize(bytes);
  auto fromFile = engine::imageSize(file);
  auto probed = platform::probeImage(bytes);

  fuzz::require(fromMemory == fromFile, "a picture has the same size read from a file and from memory");
  if (fromMemory)
    fuzz::require(fromMemory->first > 0 && fromMemory->second > 0, "a picture has a size");
  if (probed) fuzz::require(probed->width > 0 && probed->height > 0, "a downloaded picture has a size");
  return 0;
}
