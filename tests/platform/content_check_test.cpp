/*
 * Feeds hand-built bytes to the two checks made on fetched content: whether a text is valid UTF-8,
 * and what kind and size a picture has. The pictures are bare headers without usable pixel data,
 * so a size that comes back was read from the header alone.
 */
#include "platform/content_check.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Utf8, ValidityAsTable) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  // Some refused rows look well formed: c0 af is an overlong "/", ed a0 80 is the surrogate
  // U+D800, and f4 90 80 80 is U+110000, one past the last code point.
  const Case cases[] = {
      {"", true},
      {"plain ascii", true},
      {"\xc3\xa7ocuk", true},
      {"\xe2\x82\xac", true},
      {"\xf0\x9f\x8c\x9f", true},
      {"\xff", false},
      {"\xc3", false},
      {"\xe2\x82", false},
      {"\xc0\xaf", false},
      {"\xed\xa0\x80", false},
      {"\xf4\x90\x80\x80", false},
      {"ok\x80", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << "bytes of length " << c.bytes.size() << ": " << ::testing::PrintToString(c.bytes);
  }
}

std::string jpegHeader(std::uint16_t w, std::uint16_t h) {
  std::string b("\xff\xd8", 2);
  b += std::string("\xff\xe0\x00\x04\x00\x00", 6);  // a short application segment to skip
  // A baseline frame header: marker, two bytes of length and the sample precision. The height
  // comes before the width, high byte first, so 480 is written as 01 e0 and then 640 as 02 80.
  b += std::string("\xff\xc0\x00\x11\x08", 5);
  b += static_cast<char>(h >> 8);
  b += static_cast<char>(h & 0xff);
  b += static_cast<char>(w >> 8);
  b += static_cast<char>(w & 0xff);
  return b + std::string(12, '\0');
}

TEST(ProbeImage, ReadsKindAndSize) {
  // The length 24 is given because the bytes contain zeros, which would end a plain literal early.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x00\0\0\0\x80", 24);

  auto p = probeImage(png);
  auto j = probeImage(jpegHeader(640, 480));

  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->kind, ImageKind::Png);
  EXPECT_EQ(p->width, 256u);
  EXPECT_EQ(p->height, 128u);
  ASSERT_TRUE(j.has_value());
  EXPECT_EQ(j->kind, ImageKind::Jpeg);
  EXPECT_EQ(j->width, 640u);
  EXPECT_EQ(j->height, 480u);
}

TEST(ProbeImage, RefusesOtherAndTruncatedBytes) {
  // The second PNG is complete but has a width of zero. The cut JPEG stops inside its frame
  // header, before the size. The last row gives a segment length of 1, less than the two bytes the
  // length field itself takes.
  const std::string cases[] = {
      "",
      "GIF89a....",
      "<html></html>",
      std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0", 18),
      std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\0\0\0\0\x01", 24),
      jpegHeader(640, 480).substr(0, 12),
      std::string("\xff\xd8\xff\xe0\x00\x01", 6),
  };
  for (const auto& c : cases) EXPECT_FALSE(probeImage(c).has_value()) << ::testing::PrintToString(c);
}

}  // namespace
}  // namespace platform
