// Pictures from bytes in memory (downloads): their size read from the header,
// and without a decoder a texture of that size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/storage/assets.h"
#include "harness/harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string be(std::uint32_t v, int bytes) {
  std::string s;
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
  return s;
}

std::string png(std::uint32_t w, std::uint32_t h) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + be(13, 4) + "IHDR" + be(w, 4) + be(h, 4) + std::string(5, '\0');
}

// A JPEG start, one application segment, then a baseline start-of-frame.
std::string jpeg(std::uint32_t w, std::uint32_t h) {
  return std::string("\xFF\xD8", 2) + "\xFF\xE0" + be(16, 2) + std::string(14, 'j') + "\xFF\xC0" + be(17, 2) + "\x08" +
         be(h, 2) + be(w, 2) + std::string(10, '\0');
}

TEST(ImageBytes, SizeComesFromTheHeaderTable) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::pair<int, int>> size;
  };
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
  fs::path file = fs::temp_directory_path() / ("playnest-image-size-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;

    EXPECT_EQ(imageSize(std::string_view(c.bytes)), c.size) << c.name;
    EXPECT_EQ(imageSize(file), c.size) << c.name << ", read from a file";
  }
  fs::remove(file);
}

TEST(ImageBytes, WithoutADecoderATextureOfTheHeadersSize) {
  harness::Harness h;
  Assets assets;
  assets.setImageBytesDecoder({});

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
  assets.setImageBytesDecoder([&](std::string_view, const std::string& name) {
    ++calls;
    return std::make_shared<Texture>(name, 2, 2);
  });

  auto picture = assets.decodeImage(png(5, 5), "p");
  assets.decodeImage("GIF89a", "g");

  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 2) << "the decoder's texture";
  EXPECT_EQ(calls, 1);
}

// A picture filled on first use looks, to everything that reads it, like one
// filled when it was made: same pixels, same revision, same changed area.
TEST(DeferredTexture, FillsOnceOnFirstUseAndThenLooksLikeAFilledOne) {
  int fills = 0;
  Texture lazy("lazy", 3, 2, [&](std::vector<Color32>& px) {
    ++fills;
    EXPECT_EQ(px.size(), 6u) << "the fill gets the blank pixels of the picture's size";
    px[5] = Color32{9, 8, 7, 255};
    return true;
  });
  Texture eager("eager", 3, 2);
  eager.pixels()[5] = Color32{9, 8, 7, 255};
  eager.markChanged();

  EXPECT_EQ(lazy.width(), 3);
  EXPECT_EQ(lazy.height(), 2);
  EXPECT_FALSE(lazy.filled()) << "the size alone does not fill it";
  EXPECT_EQ(fills, 0);

  // Each way in fills it: a fresh picture per reader.
  using Reader = std::function<void(const Texture&)>;
  const std::pair<const char*, Reader> readers[] = {
      {"revision", [](const Texture& t) { (void)t.revision(); }},
      {"pixels", [](const Texture& t) { (void)t.pixels(); }},
      {"getPixel", [](const Texture& t) { (void)t.getPixel(0, 0); }},
      {"changedArea", [](const Texture& t) { (void)t.changedArea(); }},
  };
  for (const auto& [what, read] : readers) {
    bool ran = false;
    Texture t("t", 2, 2, [&](std::vector<Color32>&) { return ran = true; });
    read(t);
    EXPECT_TRUE(ran) << what;
    EXPECT_TRUE(t.filled()) << what;
  }

  EXPECT_EQ(lazy.revision(), eager.revision());
  EXPECT_EQ(lazy.changedArea(), eager.changedArea());
  EXPECT_EQ(lazy.changesSince(), eager.changesSince());
  EXPECT_EQ(lazy.pixels(), eager.pixels());
  lazy.setPixel(0, 0, Color32{1, 1, 1, 1});
  EXPECT_EQ(fills, 1) << "filled once";
}

TEST(DeferredTexture, AFillThatFailsLeavesItBlankAndUnchanged) {
  Texture t("broken", 2, 2, [](std::vector<Color32>& px) {
    px[0] = Color32{1, 2, 3, 4};  // half written, then refused
    return false;
  });

  EXPECT_EQ(t.revision(), 0u);
  EXPECT_TRUE(t.changedArea().empty());
  EXPECT_EQ(t.pixels(), std::vector<Color32>(4, Color32{0, 0, 0, 0}));
}

}  // namespace
}  // namespace engine
