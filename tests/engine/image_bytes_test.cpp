// Pictures from bytes in memory (downloads): their size read from the header,
// and without a decoder a texture of that size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets.h"
#include "harness/harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Writes the low bytes of v, highest first: be(640, 2) gives 0x02 0x80. Bits above the requested
// width are dropped.
std::string be(std::uint32_t v, int bytes) {
  std::string s;
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
  return s;
}

// Gives 29 bytes: 8 of signature, 4 of length, 4 of type, then width, height and 5 zero bytes. The
// width ends at byte 20, so a cut there loses the height.
std::string png(std::uint32_t w, std::uint32_t h) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + be(13, 4) + "IHDR" + be(w, 4) + be(h, 4) + std::string(5, '\0');
}

// A JPEG start, one application segment, then a baseline start-of-frame.
std::string jpeg(std::uint32_t w, std::uint32_t h) {
  // A segment length counts its own two bytes, so 16 covers 14 filler bytes. The frame marker
  // starts at byte 20 and its length ends at 24; height comes before width, so a cut at 26 leaves
  // half the height.
  return std::string("\xFF\xD8", 2) + "\xFF\xE0" + be(16, 2) + std::string(14, 'j') + "\xFF\xC0" + be(17, 2) + "\x08" +
         be(h, 2) + be(w, 2) + std::string(10, '\0');
}

TEST(ImageBytes, SizeComesFromTheHeaderTable) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::pair<int, int>> size;
  };
  // Literals that hold a zero byte pass their length explicitly, or the string would end at that
  // byte. The limit is inclusive: 16384 is accepted, 20000 is not.
  const Case cases[] = {
      {"png", png(30, 20), std::pair{30, 20}},
      {"jpeg after a segment", jpeg(640, 480), std::pair{640, 480}},
      {"png of width 0", png(0, 20), std::nullopt},
      {"png wider than 16384", png(20000, 2), std::nullopt},
      {"png cut inside its header", png(30, 20).substr(0, 20), std::nullopt},
      {"jpeg cut before its frame", jpeg(640, 480).substr(0, 24), std::nullopt},
      {"jpeg with a segment shorter than its length field", std::string("\xFF\xD8\xFF\xE0\x00\x01", 6), std::nullopt},
      {"jpeg whose segment runs past the end", std::string("\xFF\xD8\xFF\xE0\xFF\xF0", 6) + "jj", std::nullopt},
      {"jpeg frame header cut after its length", jpeg(640, 480).substr(0, 26), std::nullopt},
      {"png 16384 square", png(16384, 16384), std::pair{16384, 16384}},
      {"png of height 2^31", png(2, 0x80000000u), std::nullopt},
      {"text", "<html>not found</html>", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  // The process id in the name keeps test processes running at the same time from overwriting each
  // other's file.
  fs::path file = fs::temp_directory_path() / ("playnest-image-size-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // imageSize opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;

    // The explicit string_view picks the overload for bytes; a std::string could also convert to a
    // path.
    EXPECT_EQ(imageSize(std::string_view(c.bytes)), c.size) << c.name;
    EXPECT_EQ(imageSize(file), c.size) << c.name << ", read from a file";
  }
  fs::remove(file);
}

TEST(ImageBytes, WithoutADecoderATextureOfTheHeadersSize) {
  harness::Harness h;
  Assets assets;

  auto picture = assets.decodeImage(jpeg(64, 32), "daily");
  auto refused = assets.decodeImage("not a picture", "daily");

  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 64);
  EXPECT_EQ(picture->height(), 32);
  EXPECT_EQ(assets.texture("daily"), nullptr) << "a decoded picture is not registered as an asset";
  EXPECT_EQ(refused, nullptr);
  EXPECT_TRUE(h.loggedContaining("is not a PNG or JPEG picture"));
}

TEST(ImageBytes, AnInstalledDecoderIsUsedOnlyForAcceptedBytes) {
  Assets assets;
  int calls = 0;
  // The 2 by 2 result differs from the 5 by 5 in the header, so the width shows which of the two
  // made the texture.
  assets.setImageBytesDecoder([&](std::string_view, const std::string& name) {
    ++calls;
    return std::make_shared<Texture>(name, 2, 2);
  });

  auto picture = assets.decodeImage(png(5, 5), "p");
  // These bytes fail the header check, so the decoder must not be called and the count stays at 1.
  assets.decodeImage("GIF89a", "g");

  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 2) << "the decoder's texture";
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
