/*
 * Builds a PNG in memory as one string. encodePng() lays the pixels out in rows, compresses them
 * with zlib and passes the result to chunk(), which frames each part with its length and checksum;
 * put32() writes the numbers.
 */
#include "minigames/painting/png_file.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace minigames {

namespace {

void put32(std::string& out, std::uint32_t v) {
  // Highest byte first, as PNG requires: 1024 becomes 00 00 04 00.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void chunk(std::string& out, const char type[4], const std::string& data) {
  // The length counts the data alone, while the checksum covers type and data together, hence the
  // joined body.
  put32(out, static_cast<std::uint32_t>(data.size()));
  std::string body(type, 4);
  body += data;
  out += body;
  put32(out, static_cast<std::uint32_t>(
                 crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string encodePng(const engine::Texture& picture) {
  const int w = picture.width(), h = picture.height();
  // Each row has one extra leading byte for its filter type: a width of 2 gives 9 bytes.
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 4 + 1;
  std::vector<unsigned char> raw(rowBytes * static_cast<std::size_t>(h));
  for (int row = 0; row < h; ++row) {
    unsigned char* out = &raw[rowBytes * static_cast<std::size_t>(row)];
    *out++ = 0;  // no filter
    const engine::Color32* in = &picture.pixels()[static_cast<std::size_t>(h - 1 - row) * w];
    for (int x = 0; x < w; ++x, out += 4) {
      out[0] = in[x].r;
      out[1] = in[x].g;
      out[2] = in[x].b;
      out[3] = in[x].a;
    }
  }
  // compressBound gives the worst case, so the buffer is large enough; compress2 then stores the
  // real size, and the resize below drops the unused tail.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) !=
      Z_OK)
    throw std::runtime_error("the picture could not be compressed");
  packed.resize(packedSize);

  std::string header;
  put32(header, static_cast<std::uint32_t>(w));
  put32(header, static_cast<std::uint32_t>(h));
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  std::string png("\x89PNG\r\n\x1a\n", 8);
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return png;
}

}  // namespace minigames
