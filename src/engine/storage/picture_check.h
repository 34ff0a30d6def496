#pragma once
// The walk over a picture's bytes before any decoder sees them. A decoder
// trusts the lengths it reads and may loop, wait or spend minutes on a file
// built against it (a chunk that claims more bytes than the file holds, a
// JPEG of thousands of tiny scans); these walks read every length and count
// every scan first, so what reaches the decoder is a file of bounded cost.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A progressive JPEG needs about ten scans; each one costs a pass over the
// whole picture, so a file of many tiny ones is refused by their count.
inline constexpr int kMaxJpegScans = 64;

// Why a PNG's chunks cannot be trusted, or nullopt when every chunk lies
// inside the file with its checksum, IHDR comes first, PLTE before the data,
// the IDAT chunks follow one another and IEND closes the file.
std::optional<std::string> pngFault(std::string_view bytes);
// Why a JPEG's segments cannot be trusted, or nullopt when every segment
// lies inside the file, a frame header comes before the first scan, and it
// has at most `maxScans` scans.
std::optional<std::string> jpegFault(std::string_view bytes, int maxScans = kMaxJpegScans);

}  // namespace engine
