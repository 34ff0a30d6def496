#pragma once
// The one PNG and JPEG decoder of the program (libpng and libjpeg): the
// window, the headless commands and the tests see the same pixels. Bytes
// reach it only after their walk (engine/storage/picture_check.h) and their size
// check; it then decodes row by row and asks between rows whether to give up.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Pictures above this many pixels are refused before decoding.
inline constexpr long long kMaxImagePixels = 4096LL * 4096LL;
// A picture still decoding after this many seconds is given up.
inline constexpr double kPictureDecodeSeconds = 2.0;

// True when a decode is to give up (its time is up, or its owner went away).
using DecodeCancel = std::function<bool()>;
// Gives up once `seconds` have passed on the steady clock from now.
DecodeCancel cancelAfter(double seconds);

// What the header of checked bytes promises.
struct PictureKind {
  bool png = false;
  int width = 0, height = 0;
};

// The kind and size of bytes fit to decode, or why they are not: not a PNG
// or JPEG, a size over kMaxImagePixels, or a failed walk. A refusal reads
// after "Picture 'NAME' " (e.g. "is not a PNG or JPEG picture").
struct PictureCheck {
  std::optional<PictureKind> kind;
  std::string refusal;
};
PictureCheck checkPicture(std::string_view bytes);

// Decodes checked bytes into `pixels` (RGBA, row 0 at the bottom); the
// reason when the data does not hold the promised picture or `cancel` said
// stop (after "Picture 'NAME' ").
std::optional<std::string> decodePicture(std::string_view bytes, const PictureKind& kind, std::vector<Color32>& pixels,
                                         const DecodeCancel& cancel);

}  // namespace engine
