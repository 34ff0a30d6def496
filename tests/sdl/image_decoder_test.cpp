#include <gtest/gtest.h>

#include <fstream>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/storage/picture_files.h"
#include "harness/picture_bytes.h"
#include "sdl_fixture.h"

namespace {

namespace fs = std::filesystem;

// A 4 x 2 picture: red top left, blue bottom right, the rest white.
SDL_Surface* corners() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  SDL_Rect tl{0, 0, 1, 1}, br{3, 1, 1, 1};
  SDL_FillRect(s, &tl, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  SDL_FillRect(s, &br, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  return s;
}

// A picture file that should be refused, and the part of its log line.
struct RefusedPicture {
  const char* what;
  std::string bytes;
  const char* logPart;
};

std::string bigEndian32(std::uint32_t v) {
  return std::string{char(v >> 24), char((v >> 16) & 255), char((v >> 8) & 255), char(v & 255)};
}

// A PNG signature and image header saying `width` x `height`, and no data.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  return "\x89PNG\r\n\x1a\n" + bigEndian32(13) + "IHDR" + bigEndian32(width) + bigEndian32(height) + std::string(8, '\0');
}

class ImageDecoding : public testing::Test {
 protected:
  void SetUp() override { folder_ = harness::makeTempFolder("playnest-images"); }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return folder_ / name;
  }
  fs::path folder_;
};

TEST_F(ImageDecoding, APngKeepsItsSizeWithRowZeroAtTheBottom) {
  SDL_Surface* s = corners();
  ASSERT_EQ(IMG_SavePNG(s, (folder_ / "c.png").c_str()), 0);
  SDL_FreeSurface(s);

  auto t = engine::decodeImageFile(folder_ / "c.png", "c");

  ASSERT_EQ(t->width(), 4);
  ASSERT_EQ(t->height(), 2);
  EXPECT_EQ(sdltest::describe(t->getPixel(0, 1)), sdltest::describe({255, 0, 0, 255})) << "top left";
  EXPECT_EQ(sdltest::describe(t->getPixel(3, 0)), sdltest::describe({0, 0, 255, 255})) << "bottom right";
  EXPECT_EQ(sdltest::describe(t->getPixel(0, 0)), sdltest::describe({255, 255, 255, 255}));
}

TEST_F(ImageDecoding, AJpegIsDecodedToo) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 200, 90, 255));
  ASSERT_EQ(IMG_SaveJPG(s, (folder_ / "g.jpg").c_str(), 95), 0);
  SDL_FreeSurface(s);

  auto t = engine::decodeImageFile(folder_ / "g.jpg", "g");

  ASSERT_EQ(t->width(), 16);
  ASSERT_EQ(t->height(), 8);
  EXPECT_LE(sdltest::colourDistance(t->getPixel(8, 4), {40, 200, 90, 255}), 6);
}

// What is refused becomes a 1x1 stand-in with a log line, never a picture
// sized by a header the data does not back.
TEST_F(ImageDecoding, RefusedFilesBecomeAOnePixelStandIn) {
  const RefusedPicture cases[] = {
      {"text named .png", "hello, not a picture", "is not a PNG or JPEG file"},
      {"a header of 8000 x 8000", pngHeaderOnly(8000, 8000),
       "is too large (8000x8000)"},
      {"a header without its data", pngHeaderOnly(64, 64),
       "cannot be decoded"},
      {"a GIF", "GIF89a\x10\x00\x10\x00", "is not a PNG or JPEG file"},
  };
  for (const auto& c : cases) {
    harness::Harness h;  // captures the log
    fs::path file = write("x.png", c.bytes);

    auto t = engine::decodeImageFile(file, "x");

    ASSERT_TRUE(t) << c.what;
    EXPECT_EQ(t->width() * t->height(), 1) << c.what;
    EXPECT_TRUE(h.loggedContaining(c.logPart)) << c.what << ": expected a log line with \"" << c.logPart << "\"";
  }
}

// Bytes from a download: the same checks and the same picture as from a file,
// but a refusal is no picture at all, so the scene keeps its own.
TEST_F(ImageDecoding, BytesInMemoryDecodeAsTheirFileWould) {
  SDL_Surface* s = corners();
  ASSERT_EQ(IMG_SavePNG(s, (folder_ / "c.png").c_str()), 0);
  SDL_FreeSurface(s);
  std::ifstream in(folder_ / "c.png", std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};

  auto t = engine::decodeImageBytes(bytes, "c");

  ASSERT_TRUE(t);
  ASSERT_EQ(t->width(), 4);
  ASSERT_EQ(t->height(), 2);
  EXPECT_EQ(sdltest::describe(t->getPixel(0, 1)), sdltest::describe({255, 0, 0, 255})) << "top left";
  EXPECT_EQ(sdltest::describe(t->getPixel(3, 0)), sdltest::describe({0, 0, 255, 255})) << "bottom right";
}

TEST_F(ImageDecoding, RefusedBytesGiveNoPicture) {
  SDL_Surface* s = corners();
  ASSERT_EQ(IMG_SavePNG(s, (folder_ / "c.png").c_str()), 0);
  SDL_FreeSurface(s);
  std::ifstream in(folder_ / "c.png", std::ios::binary);
  std::string good{std::istreambuf_iterator<char>(in), {}};
  std::string lying = good;
  lying[19] = 9;  // the header now says 9 pixels wide
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"text", "hello, not a picture"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"a header that lies about the size", lying},
      {"nothing", ""},
  };
  for (const auto& c : cases) {
    harness::Harness h;

    EXPECT_EQ(engine::decodeImageBytes(c.bytes, "x"), nullptr) << c.what;
    EXPECT_FALSE(h.logs().empty()) << c.what << ": refused without a word";
  }
}

// The program's pictures: read and checked when their scene loads, decoded
// when first drawn, into the same pixels as a picture decoded at once.
TEST_F(ImageDecoding, AnOpenedPictureIsDecodedOnlyWhenItsPixelsAreNeeded) {
  SDL_Surface* s = corners();
  ASSERT_EQ(IMG_SavePNG(s, (folder_ / "c.png").c_str()), 0);
  SDL_FreeSurface(s);

  auto opened = engine::openImageFile(folder_ / "c.png", "c");
  auto decoded = engine::decodeImageFile(folder_ / "c.png", "c");

  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->width(), 4);
  EXPECT_EQ(opened->height(), 2);
  EXPECT_FALSE(opened->filled());
  EXPECT_EQ(opened->revision(), decoded->revision());
  EXPECT_TRUE(opened->filled());
  EXPECT_EQ(opened->pixels(), decoded->pixels());
}

// A scene that names a picture does not decode it: only what is drawn is.
TEST_F(ImageDecoding, LoadingASpriteByNameDecodesNothing) {
  fs::create_directories(folder_ / "sprites");
  SDL_Surface* s = corners();
  ASSERT_EQ(IMG_SavePNG(s, (folder_ / "sprites" / "c.png").c_str()), 0);
  SDL_FreeSurface(s);
  engine::Assets assets({folder_});
  assets.setImageDecoder(engine::openImageFile);

  auto sprite = assets.sprite("c");

  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->rect.width, 4.f);
  EXPECT_EQ(sprite->rect.height, 2.f);
  EXPECT_FALSE(sprite->texture->filled());
}

TEST_F(ImageDecoding, AnOpenedPictureIsRefusedAsADecodedOneIsUntilItsDataIsRead) {
  const RefusedPicture refusedAtOnce[] = {
      {"text named .png", "hello, not a picture", "is not a PNG or JPEG file"},
      {"a header of 8000 x 8000", pngHeaderOnly(8000, 8000),
       "is too large (8000x8000)"},
      {"a GIF", "GIF89a\x10\x00\x10\x00", "is not a PNG or JPEG file"},
  };
  for (const auto& c : refusedAtOnce) {
    harness::Harness h;
    fs::path file = write("x.png", c.bytes);

    auto t = engine::openImageFile(file, "x");

    ASSERT_TRUE(t) << c.what;
    EXPECT_EQ(t->width() * t->height(), 1) << c.what;
    EXPECT_TRUE(h.loggedContaining(c.logPart)) << c.what << ": expected a log line with \"" << c.logPart << "\"";
  }

  // Data behind sound chunks is only found wanting when it is decoded.
  harness::Harness h;
  fs::path file = write("x.png", std::string("\x89PNG\r\n\x1a\n", 8) + harness::pngHeaderChunk(64, 64) +
                                     harness::pngChunk("IDAT", "not a zlib stream") + harness::pngChunk("IEND", ""));
  auto t = engine::openImageFile(file, "x");
  ASSERT_TRUE(t);
  EXPECT_FALSE(h.loggedContaining("cannot be decoded"));

  EXPECT_EQ(t->getPixel(10, 10), (engine::Color32{0, 0, 0, 0}));
  EXPECT_TRUE(h.loggedContaining("cannot be decoded"));
  EXPECT_EQ(t->width(), 64) << "the size its scene was given stays";
  EXPECT_EQ(t->revision(), 0u) << "nothing to upload beyond the blank picture";
}

// The window used to decode with SDL2_image; the program's own decoder must
// show every shipped picture with the very same pixels, and a JPEG within
// the rounding of two IDCTs.
SDL_Surface* loadedBySdl(const fs::path& file) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return rgba;
}

// The largest channel difference between a texture and a surface, and how many pixels differ at all.
std::pair<int, long> compare(const engine::Texture& t, SDL_Surface* s) {
  int worst = 0;
  long differing = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
      const engine::Color32 c = t.getPixel(x, s->h - 1 - y);
      const int d = std::max({std::abs(c.r - p[0]), std::abs(c.g - p[1]), std::abs(c.b - p[2]), std::abs(c.a - p[3])});
      worst = std::max(worst, d);
      differing += d > 0;
    }
  return {worst, differing};
}

TEST_F(ImageDecoding, EveryShippedPictureHasTheSamePixelsAsSdlImageGave) {
  std::vector<fs::path> files;
  for (const fs::path& root : {fs::path(PLAYNEST_GENERATED) / "sprites", fs::path(PLAYNEST_ASSETS)})
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.path().extension() == ".png" || e.path().extension() == ".jpg") files.push_back(e.path());
  ASSERT_GT(files.size(), 400u);
  for (const fs::path& file : files) {
    SDL_Surface* s = loadedBySdl(file);
    ASSERT_TRUE(s) << file;
    harness::Harness h;

    auto t = engine::decodeImageFile(file, "x");

    ASSERT_EQ(t->width(), s->w) << file;
    ASSERT_EQ(t->height(), s->h) << file;
    auto [worst, differing] = compare(*t, s);
    EXPECT_EQ(worst, 0) << file << ": " << differing << " pixels differ";
    EXPECT_TRUE(h.logs().empty()) << file;
    SDL_FreeSurface(s);
  }
}

TEST_F(ImageDecoding, AJpegHasThePixelsSdlImageGave) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      SDL_Rect r{x, y, 1, 1};
      SDL_FillRect(s, &r, SDL_MapRGBA(s->format, Uint8(x * 4), Uint8(y * 5), Uint8((x * y) & 255), 255));
    }
  ASSERT_EQ(IMG_SaveJPG(s, (folder_ / "g.jpg").c_str(), 80), 0);
  SDL_FreeSurface(s);
  SDL_Surface* loaded = loadedBySdl(folder_ / "g.jpg");
  ASSERT_TRUE(loaded);

  auto t = engine::decodeImageFile(folder_ / "g.jpg", "g");

  auto [worst, differing] = compare(*t, loaded);
  EXPECT_LE(worst, 0) << differing << " pixels differ";
  SDL_FreeSurface(loaded);
}

}  // namespace
