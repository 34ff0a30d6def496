/*
 * Makes small one-colour PNG and JPEG files in memory. The PNG is put together chunk by chunk,
 * with zlib for the checksums and the pixel data; the JPEG is left to libjpeg, with a scan script
 * when several scans are asked for.
 */
#include "harness/picture_bytes.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace harness {

std::string bigEndian32(std::uint32_t v) {
  return std::string{char(v >> 24), char((v >> 16) & 255), char((v >> 8) & 255), char(v & 255)};
}

std::string pngChunk(std::string_view type, std::string_view data) {
  std::string body = std::string(type) + std::string(data);
  // The checksum covers the type and the data but not the length. The inner call with Z_NULL gives
  // zlib's starting value.
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return bigEndian32(static_cast<std::uint32_t>(data.size())) + body + bigEndian32(static_cast<std::uint32_t>(crc));
}

std::string pngHeaderChunk(std::uint32_t w, std::uint32_t h, bool alpha) {
  // The explicit length 5 is needed because the literals contain zero bytes. They say 8 bits per
  // channel, then colour type 6 (with alpha) or 2 (without).
  return pngChunk("IHDR", bigEndian32(w) + bigEndian32(h) + std::string(alpha ? "\x08\x06\0\0\0" : "\x08\x02\0\0\0", 5));
}

// `beforeData` is inserted as it stands between the header and the pixel data, so it should hold
// complete chunks, as pngChunk makes them.
std::string pngPicture(std::uint32_t w, std::uint32_t h, engine::Color32 c, std::string_view beforeData, bool alpha) {
  std::string raw;
  for (std::uint32_t y = 0; y < h; ++y) {
    raw += '\0';  // no filter
    for (std::uint32_t x = 0; x < w; ++x) {
      raw += std::string{char(c.r), char(c.g), char(c.b)};
      if (alpha) raw += char(c.a);
    }
  }
  // Starts with room for the worst case; compress() then writes the real size back into `size`,
  // and the string is cut to it.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
           static_cast<uLong>(raw.size()));
  packed.resize(size);
  return std::string("\x89PNG\r\n\x1a\n", 8) + pngHeaderChunk(w, h, alpha) + std::string(beforeData) + pngChunk("IDAT", packed) +
         pngChunk("IEND", "");
}

std::string jpegPicture(int w, int h, engine::Color32 c, int scans) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&cinfo, &out, &outSize);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  // Declared out here because `cinfo` keeps only a pointer to it, which libjpeg still uses after
  // the block below.
  std::vector<jpeg_scan_info> script;
  if (scans > 1) {
    // The DC of every colour in one scan, then one scan per AC coefficient and colour.
    script.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
    // Stops at the requested number: 5 scans are the DC one, coefficient 1 for all three colours
    // and coefficient 2 for the first. The most it can give is 1 + 63 * 3 = 190.
    for (int k = 1; k <= 63 && static_cast<int>(script.size()) < scans; ++k)
      for (int comp = 0; comp < 3 && static_cast<int>(script.size()) < scans; ++comp)
        script.push_back({1, {comp, 0, 0, 0}, k, k, 0, 0});
    cinfo.scan_info = script.data();
    cinfo.num_scans = static_cast<int>(script.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  // One row serves for the whole picture, as every line is the same.
  std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
  for (int x = 0; x < w; ++x) {
    row[x * 3] = c.r;
    row[x * 3 + 1] = c.g;
    row[x * 3 + 2] = c.b;
  }
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // libjpeg allocated `out`, and destroying `cinfo` does not release it, so it is copied and then
  // freed here.
  std::string bytes(reinterpret_cast<char*>(out), outSize);
  std::free(out);
  return bytes;
}

}  // namespace harness
