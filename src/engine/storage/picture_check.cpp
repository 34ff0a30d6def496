/*
 * Walks the raw bytes of a PNG or JPEG from one length field to the next and gives the first fault
 * as text, or nullopt. The PNG walk checks a chunk's bounds, name and checksum, then hands its
 * type to orderFault, which keeps the order seen so far in a PngOrder. The JPEG walk hops over
 * segments by their lengths, steps through coded data byte by byte and counts the scans. Lengths
 * are compared with the bytes left, so a huge one cannot wrap past the test.
 */
#include "engine/storage/picture_check.h"

#include <zlib.h>

#include <cstdint>

namespace engine {

namespace {

// Goes through unsigned char because a plain char may be signed: 0xFF would then widen to
// 0xFFFFFFFF.
std::uint32_t byteAt(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
std::uint32_t be16(std::string_view b, std::size_t i) { return (byteAt(b, i) << 8) | byteAt(b, i + 1); }
std::uint32_t be32(std::string_view b, std::size_t i) { return (be16(b, i) << 16) | be16(b, i + 2); }

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isCritical(std::string_view type) { return type[0] >= 'A' && type[0] <= 'Z'; }

// Where a PNG's walk stands: which critical chunks it has passed.
struct PngOrder {
  bool header = false, palette = false, data = false, dataEnded = false;
};

// The fault of one chunk (already known to lie inside the file) in the order so far.
std::optional<std::string> orderFault(std::string_view type, std::uint32_t length, PngOrder& o) {
  const std::string named = "chunk '" + std::string(type) + "'";
  if (!o.header && type != "IHDR") return named + " comes before IHDR";
  if (type == "IHDR") {
    if (o.header) return std::string("a second IHDR");
    if (length != 13) return std::string("an IHDR of ") + std::to_string(length) + " bytes";
    o.header = true;
    return std::nullopt;
  }
  if (type == "IDAT") {
    if (o.dataEnded) return std::string("IDAT chunks apart from one another");
    o.data = true;
    return std::nullopt;
  }
  // Any chunk other than IDAT ends the run of data, so IDAT, tEXt, IDAT is refused at the third
  // chunk.
  if (o.data) o.dataEnded = true;
  if (type == "PLTE") {
    if (o.palette || o.data) return std::string("PLTE out of place");
    o.palette = true;
    return std::nullopt;
  }
  if (type == "IEND") return o.data ? std::nullopt : std::optional<std::string>("IEND before any IDAT");
  if (isCritical(type)) return "an unknown critical " + named;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> pngFault(std::string_view b) {
  if (b.size() < 8 || b.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return "no PNG signature";
  std::size_t at = 8;
  PngOrder order;
  for (;;) {
    // Twelve bytes are the least a chunk takes: length, type and checksum, four each. The offset
    // stays within the file, so the subtraction cannot wrap.
    if (b.size() - at < 12) return std::string("the file ends inside a chunk");
    const std::uint32_t length = be32(b, at);
    const std::string_view type = b.substr(at + 4, 4);
    for (char c : type)
      if (!isLetter(c)) return std::string("a chunk without a name");
    const std::string named = "chunk '" + std::string(type) + "'";
    // In a file of 45 bytes, a chunk at offset 8 may declare up to 25. The checksum below reads
    // that far, so this test must come first.
    if (length > 0x7fffffffu || length > b.size() - at - 12)
      return named + " declares " + std::to_string(length) + " bytes, past the end of the file";
    const auto* data = reinterpret_cast<const Bytef*>(b.data() + at + 4);
    // The checksum covers the type and the data but not the length field, hence the four extra
    // bytes.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(length + 4));
    if (crc != be32(b, at + 8 + length)) return named + " fails its checksum";
    if (auto fault = orderFault(type, length, order)) return fault;
    if (type == "IEND") return length == 0 ? std::nullopt : std::optional<std::string>("an IEND with data");
    at += 12 + length;
  }
}

std::optional<std::string> jpegFault(std::string_view b, int maxScans) {
  if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8) return "no JPEG start";
  std::size_t at = 2;
  int scans = 0;
  bool frame = false;
  while (at < b.size()) {
    if (byteAt(b, at) != 0xFF) return std::string("bytes between segments");
    while (at < b.size() && byteAt(b, at) == 0xFF) ++at;  // fill bytes
    if (at == b.size()) break;
    const std::uint32_t marker = byteAt(b, at++);
    if (marker == 0xD9) return std::nullopt;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length of their own
    if (b.size() - at < 2) return std::string("the file ends inside a segment header");
    const std::uint32_t length = be16(b, at);
    // The length counts its own two bytes, so 2 means an empty segment and less is malformed.
    if (length < 2 || length > b.size() - at) return std::string("a segment longer than the file");
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) frame = true;
    at += length;
    if (marker != 0xDA) continue;
    if (!frame) return std::string("a scan before the frame header");
    if (++scans > maxScans) return "more than " + std::to_string(maxScans) + " scans";
    // The scan's coded bytes run to the next marker that is neither a
    // stuffed zero nor a restart.
    while (at + 1 < b.size()) {
      const std::uint32_t next = byteAt(b, at + 1);
      // A doubled 0xFF is stepped over one byte at a time, so FF FF D9 stops at the second FF.
      if (byteAt(b, at) == 0xFF && next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7)) break;
      ++at;
    }
    // A last lone byte cannot hold a marker; skipping it ends the outer loop instead of reporting
    // stray bytes.
    if (at + 1 >= b.size()) at = b.size();
  }
  // A file cut short after its frame header still shows what arrived, as
  // the decoder fills the rest; it is the decoder's to refuse it.
  return frame ? std::nullopt : std::optional<std::string>("no frame header");
}

}  // namespace engine
