/*
 * Inspects raw bytes without decoding them. Text is checked sequence by sequence as UTF-8, and
 * images are recognised by their leading bytes, with the size read from big-endian header fields
 * after bounds checks.
 */
#include "platform/content_check.h"

namespace platform {
namespace {

// Going through uint8_t stops a signed char from sign-extending. The caller makes sure that at + 1
// is in range.
std::uint32_t be16(std::string_view b, std::size_t at) {
  return (std::uint32_t(std::uint8_t(b[at])) << 8) | std::uint8_t(b[at + 1]);
}

std::uint32_t be32(std::string_view b, std::size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }

std::optional<ImageInfo> probePng(std::string_view b) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  // The first chunk must be IHDR: length 13, then width and height.
  if (b.size() < 24 || b.substr(0, 8) != kSignature || b.substr(12, 4) != "IHDR") return std::nullopt;
  ImageInfo info{ImageKind::Png, be32(b, 16), be32(b, 20)};
  if (info.width == 0 || info.height == 0) return std::nullopt;
  return info;
}

// Walks the marker segments up to the first start-of-frame.
std::optional<ImageInfo> probeJpeg(std::string_view b) {
  if (b.size() < 4 || std::uint8_t(b[0]) != 0xFF || std::uint8_t(b[1]) != 0xD8) return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (std::uint8_t(b[at]) != 0xFF) return std::nullopt;
    std::uint8_t marker = std::uint8_t(b[at + 1]);
    // Extra 0xFF bytes may pad a marker, so step by one until the real code follows.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    std::uint32_t length = be16(b, at + 2);
    if (length < 2) return std::nullopt;
    // C4, C8 and CC lie within the range but do not start a frame.
    bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      if (at + 9 > b.size() || length < 7) return std::nullopt;
      // Height comes before width, after the two length bytes and one precision byte.
      ImageInfo info{ImageKind::Jpeg, be16(b, at + 7), be16(b, at + 5)};
      if (info.width == 0 || info.height == 0) return std::nullopt;
      return info;
    }
    // The length counts its own two bytes but not the marker: from 2 with length 16, the next
    // marker is at 20.
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

bool isValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = std::uint8_t(s[i]);
    int extra;
    std::uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // i + extra is the index of the last byte needed, so a cut-off sequence is refused before it
    // is read.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      auto cc = std::uint8_t(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::optional<ImageInfo> probeImage(std::string_view bytes) {
  if (auto png = probePng(bytes)) return png;
  return probeJpeg(bytes);
}

}  // namespace platform
