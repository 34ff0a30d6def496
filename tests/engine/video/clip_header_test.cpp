// A clip's length from its container header: the Matroska / WebM segment
// information and the MP4 movie header, made here byte by byte, every
// truncation of them, and the clips the build makes.
#include "engine/video/clip_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/storage/assets.h"
#include "harness/harness.h"

namespace {

namespace fs = std::filesystem;

// Takes ints, so values above 0x7F can be written plainly; each is cut to its low byte. Zero bytes
// are kept, since the string grows by count and no terminator is looked for.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

// An EBML element: its id as written, a one-byte size (below 127), the body.
std::string element(std::string id, const std::string& body) {
  // The top bit marks a size that fits in one byte, so a body of 10 bytes is written as 0x8A. A
  // size of 127 would give 0xFF, which EBML reserves for an unknown size.
  return id + bytes({0x80 | static_cast<int>(body.size())}) + body;
}

// Fills from the last byte backwards, dropping what does not fit in `n` bytes: 1000000 in 3 bytes
// becomes 0F 42 40.
std::string bigEndian(std::uint64_t v, int n) {
  std::string s(static_cast<std::size_t>(n), '\0');
  for (int i = n - 1; i >= 0; --i, v >>= 8) s[static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
  return s;
}

// Copies the bit pattern into an integer first, so bigEndian writes the highest byte first
// whatever the host's byte order. Any size but 8 goes through a 4-byte float.
std::string floatBytes(double d, int size) {
  std::uint64_t bits = 0;
  if (size == 8) {
    std::memcpy(&bits, &d, 8);
  } else {
    float f = static_cast<float>(d);
    std::uint32_t narrow;
    std::memcpy(&narrow, &f, 4);
    bits = narrow;
  }
  return bigEndian(bits, size);
}

// The ids keep their own length marker bits, so element() can put them in front of a size
// unchanged.
const std::string kEbml = bytes({0x1A, 0x45, 0xDF, 0xA3}), kSegment = bytes({0x18, 0x53, 0x80, 0x67}),
                  kInfo = bytes({0x15, 0x49, 0xA9, 0x66}), kScale = bytes({0x2A, 0xD7, 0xB1}),
                  kDuration = bytes({0x44, 0x89}), kCluster = bytes({0x1F, 0x43, 0xB6, 0x75}),
                  kSeekHead = bytes({0x11, 0x4D, 0x9B, 0x74});

// A WebM head as our encoder writes it: header, then a segment of unknown
// size holding a seek head, the information and a cluster.
std::string webm(const std::string& info, bool infoFirst = true) {
  std::string header = element(kEbml, element(bytes({0x42, 0x82}), "webm"));
  std::string seek = element(kSeekHead, std::string(10, '\x01'));
  std::string cluster = element(kCluster, std::string(20, '\0'));
  std::string body = infoFirst ? seek + element(kInfo, info) + cluster : seek + cluster + element(kInfo, info);
  // 0x01 announces an eight-byte size, and its value bits all set mean "unknown". The segment
  // therefore cannot go through element(), and its end cannot be worked out from its size.
  return header + kSegment + bytes({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) + body;
}

TEST(ClipHeader, AWebmSaysItsLengthInTicksOfItsTimecodeScale) {
  struct Case {
    const char* name;
    std::string head;
    std::optional<double> seconds;
  };
  // Seconds are duration times scale in nanoseconds: 20000 ticks of the default 1000000 ns make 20
  // s, and 1.5e6 ticks of 1000 ns make 1.5 s. With the information behind the cluster no length is
  // expected, so the search has to end at the first cluster.
  const Case cases[] = {
      {"8-byte duration, default scale", webm(element(kDuration, floatBytes(20000, 8))), 20.0},
      {"4-byte duration", webm(element(kDuration, floatBytes(20800, 4))), 20.8},
      {"scale of 1 ms written out",
       webm(element(kScale, bigEndian(1000000, 3)) + element(kDuration, floatBytes(2000, 8))), 2.0},
      {"scale of 1 us", webm(element(kScale, bigEndian(1000, 2)) + element(kDuration, floatBytes(1.5e6, 8))), 1.5},
      {"no duration (a live stream)", webm(element(kScale, bigEndian(1000000, 3))), std::nullopt},
      {"the information after the first cluster", webm(element(kDuration, floatBytes(20000, 8)), false), std::nullopt},
      {"a negative duration", webm(element(kDuration, floatBytes(-5, 8))), std::nullopt},
      {"a zero scale", webm(element(kScale, bytes({0})) + element(kDuration, floatBytes(20000, 8))), std::nullopt},
      {"a 3-byte float", webm(element(kDuration, bigEndian(1, 3))), std::nullopt},
      {"not EBML", std::string("RIFF....WAVEfmt "), std::nullopt},
      {"nothing", std::string(), std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<double> got = engine::matroskaLength(c.head);

    // Both sides must agree on having a value before either is dereferenced below.
    ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.name;
    if (got) {
      EXPECT_NEAR(*got, *c.seconds, 1e-4) << c.name;
    }
  }
}

TEST(ClipHeader, EveryTruncationOfAWebmHeadIsReadSafely) {
  // The scale written here equals the default one, so a duration read without it would still come
  // to 20 s.
  const std::string head = webm(element(kScale, bigEndian(1000000, 3)) + element(kDuration, floatBytes(20000, 8)));
  // Offset of the cluster's id: a prefix of at least this many bytes holds the information
  // complete and must give the length.
  const std::size_t whole = head.find(kCluster);  // the information ends here

  for (std::size_t n = 0; n < head.size(); ++n) {
    std::optional<double> got = engine::matroskaLength(std::string_view(head).substr(0, n));

    if (n >= whole) {
      ASSERT_TRUE(got) << n << " bytes";
      EXPECT_NEAR(*got, 20.0, 1e-6) << n << " bytes";
    } else if (got) {
      // A cut inside the information can lose the scale, never invent a length.
      EXPECT_NEAR(*got, 20.0, 1e-6) << n << " bytes";
    }
  }
}

// An MP4's boxes: a size, a type, a body.
std::string box(const char* type, const std::string& body) { return bigEndian(8 + body.size(), 4) + type + body; }

// Version 1 widens the two dates and the duration to 8 bytes, while the time scale stays at 4. The
// duration thus starts 16 bytes into the body in version 0 and 24 bytes in version 1. The 80 zero
// bytes stand for the remaining fields, which the length does not depend on.
std::string mvhd(int version, std::uint32_t scale, std::uint64_t duration) {
  std::string body = bytes({version, 0, 0, 0});
  if (version == 1) body += bigEndian(0, 8) + bigEndian(0, 8) + bigEndian(scale, 4) + bigEndian(duration, 8);
  else body += bigEndian(0, 4) + bigEndian(0, 4) + bigEndian(scale, 4) + bigEndian(duration, 4);
  return box("mvhd", body + std::string(80, '\0'));
}

TEST(ClipHeader, AnMp4SaysItsLengthInItsMovieHeader) {
  struct Case {
    const char* name;
    std::string file;
    std::optional<double> seconds;
  };
  const std::string ftyp = box("ftyp", "isom\0\0\0\0isom"), mdat = box("mdat", std::string(300, '\x7f'));
  // Length is duration over time scale: 12000 / 600 and 1800000 / 90000 both give 20 s. With the
  // movie last, the reader has to step over the 308-byte `mdat` box by its size. The last two
  // cases give `moov` a size beyond the end of the file, and one of 4, less than the 8 bytes of
  // its own size and type.
  const Case cases[] = {
      {"version 0, movie first", ftyp + box("moov", mvhd(0, 600, 12000)) + mdat, 20.0},
      {"version 1, movie last", ftyp + mdat + box("moov", mvhd(1, 90000, 1800000)), 20.0},
      {"no movie box", ftyp + mdat, std::nullopt},
      {"a zero time scale", ftyp + box("moov", mvhd(0, 0, 12000)), std::nullopt},
      {"a box longer than the file", ftyp + bigEndian(1u << 30, 4) + "moov" + mvhd(0, 600, 12000), std::nullopt},
      {"a box shorter than its own head", ftyp + bigEndian(4, 4) + "moov", std::nullopt},
  };
  fs::path folder = harness::makeTempFolder("playnest-clip-header");
  for (const Case& c : cases) {
    fs::path file = folder / "clip.mp4";
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // clipLength opens it. Opening also truncates, so each case replaces the one before.
    std::ofstream(file, std::ios::binary) << c.file;

    std::optional<double> got = engine::clipLength(file);

    ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.name;
    if (got) {
      EXPECT_NEAR(*got, *c.seconds, 1e-9) << c.name;
    }
  }
  fs::remove_all(folder);
}

// The cartoons the build makes, as the cartoon room promises them.
TEST(ClipHeader, ThePackagedCartoonsHaveTheirLengthsHeadless) {
  struct Case {
    const char* clip;
    double seconds;
  };
  // Reads the build's output folder directly, with no harness or runtime behind it.
  engine::Assets assets({PLAYNEST_GENERATED});
  for (Case c : {Case{"cartoon_counting", 20}, Case{"cartoon_alphabet", 20.8}, Case{"cartoon_animals", 20},
                 Case{"cartoon_loading", 2}}) {
    auto clip = assets.video(c.clip);

    // Stops here on a missing clip, because the next line dereferences it.
    ASSERT_TRUE(clip) << c.clip;
    EXPECT_NEAR(clip->length, c.seconds, 0.05) << c.clip;
  }
}

}  // namespace
