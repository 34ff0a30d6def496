// The checked decoder on pictures made here: whole ones decode to their
// pixels; hostile ones (chunks that claim more than the file holds, chunks
// out of order or damaged, a JPEG of many tiny scans) are refused by the walk
// before the decoder sees them, and a decode told to stop gives up.
#include "engine/storage/picture_decoder.h"

#include <gtest/gtest.h>

#include "engine/storage/picture_check.h"
#include "engine/storage/picture_files.h"
#include "harness/harness.h"
#include "harness/picture_bytes.h"

namespace engine {
namespace {

using harness::bigEndian32;
using harness::pngChunk;
using harness::pngHeaderChunk;

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

// The 57-byte shape that hung the old decoder: a header, then an ancillary
// chunk declaring 0x022ddefe bytes in a file that has a few.
std::string hugeAncillary(const char* type) {
  return kSignature + pngHeaderChunk(1, 1) + bigEndian32(0x022ddefe) + type + std::string(11, 'x');
}

std::string withBadCrc(std::string png) {
  png[8 + 8 + 13] ^= 0x55;  // the IHDR's checksum
  return png;
}

std::string rgba(Color32 c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

TEST(PictureCheck, HostilePicturesAreRefusedBeforeDecodingTable) {
  const std::string idat = pngChunk("IDAT", "x"), iend = pngChunk("IEND", "");
  struct Case {
    std::string name;
    std::string bytes;
    const char* reason;
  };
  std::vector<Case> cases;
  for (const char* type : {"bKGD", "cHRM", "gAMA", "pHYs", "sRGB", "tEXt", "tIME", "zTXt", "iCCP", "iTXt"})
    cases.push_back({std::string("a huge ") + type, hugeAncillary(type), "past the end of the file"});
  cases.push_back({"57 bytes", hugeAncillary("gAMA").substr(0, 57), "past the end of the file"});
  cases.push_back({"a damaged checksum", withBadCrc(harness::pngPicture(4, 4)), "fails its checksum"});
  cases.push_back({"no IEND", kSignature + pngHeaderChunk(1, 1) + idat, "ends inside a chunk"});
  // Its first eight bytes read as a size of 1 x 1, as a header's would.
  cases.push_back({"text before the header",
                   kSignature + pngChunk("tEXt", bigEndian32(1) + bigEndian32(1)) + pngHeaderChunk(1, 1) + idat + iend,
                   "before IHDR"});
  cases.push_back({"IDAT apart", kSignature + pngHeaderChunk(1, 1) + idat + pngChunk("tEXt", "a") + idat + iend,
                   "IDAT chunks apart"});
  cases.push_back({"PLTE after the data", kSignature + pngHeaderChunk(1, 1) + idat + pngChunk("PLTE", "abc") + iend,
                   "PLTE out of place"});
  cases.push_back({"IEND before data", kSignature + pngHeaderChunk(1, 1) + iend, "IEND before any IDAT"});
  cases.push_back({"an unknown critical chunk", kSignature + pngHeaderChunk(1, 1) + pngChunk("ABCD", "") + idat + iend,
                   "unknown critical"});
  cases.push_back({"a JPEG of 190 scans", harness::jpegPicture(64, 64, {40, 200, 90, 255}, 190), "more than 64 scans"});
  cases.push_back({"a JPEG of 65 scans", harness::jpegPicture(16, 16, {40, 200, 90, 255}, 65), "more than 64 scans"});
  std::string longScan = harness::jpegPicture(16, 16);
  const std::size_t scan = longScan.find("\xFF\xDA");
  longScan[scan + 2] = '\xFF';
  longScan[scan + 3] = '\xF0';
  cases.push_back({"a JPEG scan header past the end", longScan, "longer than the file"});

  for (const Case& c : cases) {
    PictureCheck checked = checkPicture(c.bytes);

    EXPECT_FALSE(checked.kind) << c.name;
    EXPECT_NE(checked.refusal.find(c.reason), std::string::npos)
        << c.name << ": expected \"" << c.reason << "\", got \"" << checked.refusal << "\"";
  }
}

TEST(PictureCheck, WholePicturesPassAndDecodeToTheirPixelsTable) {
  struct Case {
    const char* name;
    std::string bytes;
    Color32 colour;
    int tolerance;
  };
  const Case cases[] = {
      {"png", harness::pngPicture(5, 3, {200, 120, 40, 255}), {200, 120, 40, 255}, 0},
      {"png with ancillary chunks", harness::pngPicture(5, 3, {1, 2, 3, 4}, pngChunk("gAMA", bigEndian32(45455)) +
                                                                                pngChunk("tEXt", std::string("a\0b", 3))),
       {1, 2, 3, 4}, 0},
      {"png without alpha", harness::pngPicture(5, 3, {9, 8, 7, 0}, {}, false), {9, 8, 7, 255}, 0},
      {"baseline jpeg", harness::jpegPicture(24, 16), {40, 200, 90, 255}, 4},
      {"jpeg of 64 scans", harness::jpegPicture(24, 16, {40, 200, 90, 255}, 64), {40, 200, 90, 255}, 4},
  };
  for (const Case& c : cases) {
    PictureCheck checked = checkPicture(c.bytes);
    ASSERT_TRUE(checked.kind) << c.name << ": " << checked.refusal;
    std::vector<Color32> px;

    auto fault = decodePicture(c.bytes, *checked.kind, px, [] { return false; });

    ASSERT_FALSE(fault) << c.name << ": " << *fault;
    ASSERT_EQ(px.size(), static_cast<std::size_t>(checked.kind->width * checked.kind->height)) << c.name;
    for (Color32 p : {px.front(), px.back()}) {
      const int d = std::abs(p.r - c.colour.r) + std::abs(p.g - c.colour.g) + std::abs(p.b - c.colour.b) +
                    std::abs(p.a - c.colour.a);
      EXPECT_LE(d, c.tolerance) << c.name << ": " << rgba(p) << " for " << rgba(c.colour);
    }
  }
}

// Decoding asks between rows whether to go on; told to stop, it gives up
// with the reason and leaves no half picture.
TEST(PictureCheck, ADecodeToldToStopGivesUpTable) {
  const std::pair<const char*, std::string> cases[] = {
      {"png", harness::pngPicture(64, 64)},
      {"progressive jpeg", harness::jpegPicture(64, 64, {40, 200, 90, 255}, 10)},
  };
  for (const auto& [name, bytes] : cases) {
    PictureCheck checked = checkPicture(bytes);
    ASSERT_TRUE(checked.kind) << name;
    int asked = 0;
    std::vector<Color32> px;

    auto fault = decodePicture(bytes, *checked.kind, px, [&] { return ++asked > 3; });

    ASSERT_TRUE(fault) << name;
    EXPECT_EQ(*fault, "took too long to decode") << name;
    EXPECT_EQ(asked, 4) << name;
    EXPECT_EQ(rgba(px.front()), rgba(Color32{0, 0, 0, 0})) << name;
  }
}

TEST(PictureCheck, TheTimeLimitIsTwoSecondsOfTheSteadyClock) {
  EXPECT_DOUBLE_EQ(kPictureDecodeSeconds, 2.0);
  EXPECT_TRUE(cancelAfter(-1)());
  EXPECT_FALSE(cancelAfter(3600)());
}

TEST(PictureCheck, ARefusedDownloadIsOneWholeLineAndNoPicture) {
  harness::Harness h;

  auto refused = decodeImageBytes(hugeAncillary("zTXt"), "https://pictures.example/x.png");

  EXPECT_EQ(refused, nullptr);
  ASSERT_EQ(h.logs().size(), 1u);
  EXPECT_EQ(h.logs()[0], "Picture 'https://pictures.example/x.png' cannot be decoded: chunk 'zTXt' declares 36560638 "
                         "bytes, past the end of the file");
}

}  // namespace
}  // namespace engine
