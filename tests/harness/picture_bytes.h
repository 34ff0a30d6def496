#pragma once
// Pictures made in memory for tests: whole PNG and JPEG files of one colour,
// and the pieces to build damaged or hostile ones (a PNG chunk with its
// checksum, a progressive JPEG of a chosen number of scans).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace harness {

std::string bigEndian32(std::uint32_t v);
// One PNG chunk: length, type, data and the CRC of type and data.
std::string pngChunk(std::string_view type, std::string_view data);
// An IHDR for an 8-bit RGBA (or RGB) picture of `w` x `h`.
std::string pngHeaderChunk(std::uint32_t w, std::uint32_t h, bool alpha = true);
// A whole 8-bit RGBA PNG of `w` x `h` in one colour (RGB without `alpha`);
// `beforeData` goes between the header and the data (ancillary chunks).
std::string pngPicture(std::uint32_t w, std::uint32_t h, engine::Color32 colour = {200, 120, 40, 255},
                       std::string_view beforeData = {}, bool alpha = true);
// A whole JPEG of `w` x `h` in one colour; progressive with `scans` scans
// when scans > 1 (at most 1 + 3 * 63, one scan per AC coefficient and colour).
std::string jpegPicture(int w, int h, engine::Color32 colour = {40, 200, 90, 255}, int scans = 1);

}  // namespace harness
