// The program's picture decoder on any bytes, under its time limit: the walk
// over chunks and scans, then libpng or libjpeg. A picture is refused with a
// reason or decoded to exactly the size its header gave, within the pixel
// cap; a refused one leaves no picture. Large inputs reach many-scan JPEGs
// and long chunk chains, so the target's max_len is set high (see ./dev).
#include <cstdint>

#include "engine/storage/picture_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes = fuzz::text(data, size);
  engine::PictureCheck checked = engine::checkPicture(bytes);

  engine::DecodedPicture d =
      engine::decodePictureBytes(bytes, "fuzz", engine::cancelAfter(engine::kPictureDecodeSeconds));

  fuzz::require(checked.kind || !checked.refusal.empty(), "a refusal has a reason");
  fuzz::require(!d.texture || checked.kind, "only a checked picture is decoded");
  fuzz::require(d.texture || !d.refusal.empty(), "a picture not decoded has a reason");
  if (d.texture) {
    fuzz::require(d.texture->width() == checked.kind->width && d.texture->height() == checked.kind->height,
                  "a decoded picture has its header's size");
    fuzz::require(static_cast<long long>(d.texture->width()) * d.texture->height() <= engine::kMaxImagePixels,
                  "a decoded picture is within the pixel cap");
    fuzz::require(d.texture->pixels().size() ==
                      static_cast<std::size_t>(d.texture->width()) * static_cast<std::size_t>(d.texture->height()),
                  "a decoded picture holds all its pixels");
  }
  return 0;
}
