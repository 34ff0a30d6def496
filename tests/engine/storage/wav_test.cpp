// Sound files from an asset folder: every length in the file is checked
// against the bytes that are there before anything is copied.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "engine/storage/assets.h"
#include "harness/harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Lowest byte first, as RIFF stores its numbers: le(8000, 4) gives 40 1F 00 00 in hex. At most 4
// bytes, since a shift by 32 is undefined for this type.
std::string le(std::uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// The declared length is separate from the body so that a test can make it lie. The id must have
// four characters, hence the space in "fmt ". No pad byte is added after an odd body; a case that
// wants one appends it.
std::string chunk(const char* id, std::uint32_t declared, const std::string& body) {
  return std::string(id, 4) + le(declared, 4) + body;
}

// 16-bit PCM at 8000 Hz. The byte rate and frame size follow from the channels: stereo gives 32000
// bytes a second and 4 bytes a frame.
std::string format(int channels) {
  return chunk("fmt ", 16, le(1, 2) + le(static_cast<std::uint32_t>(channels), 2) + le(8000, 4) +
                               le(16000u * static_cast<std::uint32_t>(channels), 4) +
                               le(2u * static_cast<std::uint32_t>(channels), 2) + le(16, 2));
}

// The RIFF length counts "WAVE" and the chunks: a mono format chunk (24 bytes) and 8 bytes of data
// with their header (16) give 44. Bytes a case appends after this call are not counted.
std::string wav(const std::string& chunks) { return "RIFF" + le(4 + static_cast<std::uint32_t>(chunks.size()), 4) + "WAVE" + chunks; }

// Each test gets an asset folder of its own with an audio folder inside, where Assets looks for
// sounds by name.
class WavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("playnest-wav-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_ / "audio");
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Assets keeps one clip for each name, so a new one is made on every call; otherwise a later
  // case with the same name could get an earlier case's clip.
  std::shared_ptr<AudioClip> load(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / "audio" / (name + ".wav"), std::ios::binary) << bytes;
    Assets assets({folder_});
    return assets.clip(name);
  }

  harness::Harness h;
  fs::path folder_;
};

TEST_F(WavTest, LengthsBeyondTheFileTable) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::size_t> samples;  // nullopt: refused
  };
  // Eight bytes, which are four 16-bit samples.
  const std::string four = std::string(8, '\x01');
  // A data chunk that claims too much is cut to what is there: 1000 declared over 8 present gives
  // 4 samples. Half frames are dropped, so 6 stereo bytes give one frame of 2 samples, and a file
  // without one whole frame is refused. A length of 0xFFFFFFFF would wrap if added to a 32-bit
  // position.
  const Case cases[] = {
      {"whole", wav(format(1) + chunk("data", 8, four)), 4},
      {"data declares bytes that are not there", wav(format(1) + chunk("data", 1000, "")), std::nullopt},
      {"data declares more than the file holds", wav(format(1) + chunk("data", 1000, four)), 4},
      {"file ends right after the data chunk's header", wav(format(1) + chunk("data", 8, "")), std::nullopt},
      {"file ends inside the data chunk's header", wav(format(1)) + "da", std::nullopt},
      {"stereo data with half a frame", wav(format(2) + chunk("data", 6, std::string(6, '\x01'))), 2},
      {"stereo data of less than a frame", wav(format(2) + chunk("data", 2, "\x01\x01")), std::nullopt},
      {"odd chunk without its pad byte at the end", wav(format(1) + chunk("LIST", 3, "abc")), std::nullopt},
      {"odd chunk padded, then data", wav(format(1) + chunk("LIST", 3, "abc") + std::string(1, '\0') + chunk("data", 8, four)), 4},
      {"format chunk declaring more than there is", wav(chunk("fmt ", 4000, le(1, 2))), std::nullopt},
      {"chunk length near 4 GiB", wav(format(1) + chunk("junk", 0xFFFFFFFF, four)), std::nullopt},
  };
  for (const Case& c : cases) {
    // Without this, a refusal logged by an earlier case would satisfy the log check of a later
    // one.
    h.clearLogs();

    auto clip = load("sound", c.bytes);

    if (c.samples) {
      ASSERT_NE(clip, nullptr) << c.name;
      EXPECT_EQ(clip->samples.size(), *c.samples) << c.name;
      EXPECT_GT(clip->length, 0.f) << c.name;
    } else {
      EXPECT_EQ(clip, nullptr) << c.name << " gave " << (clip ? clip->samples.size() : 0) << " samples";
      EXPECT_TRUE(h.loggedContaining("is not a 16-bit PCM WAV file")) << c.name;
    }
  }
}

// A scene's clip is known by its header until it first sounds: the header
// read refuses and accepts what the whole read does, with the same format
// and length and no samples.
TEST_F(WavTest, TheHeaderAloneAgreesWithTheWholeFile) {
  const std::string four = std::string(8, '\x01');
  // The long chunks push the format or the data thousands of bytes into the file, so the header
  // read has to step over chunks and cannot rely on the file's first bytes.
  const std::pair<const char*, std::string> cases[] = {
      {"whole", wav(format(1) + chunk("data", 8, four))},
      {"data declares more than the file holds", wav(format(1) + chunk("data", 1000, four))},
      {"data declares bytes that are not there", wav(format(1) + chunk("data", 1000, ""))},
      {"stereo data with half a frame", wav(format(2) + chunk("data", 6, std::string(6, '\x01')))},
      {"file ends inside the data chunk's header", wav(format(1)) + "da"},
      {"chunk length near 4 GiB", wav(format(1) + chunk("junk", 0xFFFFFFFF, four))},
      {"a long chunk before the format", wav(chunk("LIST", 20000, std::string(20000, 'x')) + format(1) + chunk("data", 8, four))},
      {"a long chunk between format and data", wav(format(2) + chunk("LIST", 9000, std::string(9000, 'x')) + chunk("data", 8, four))},
      {"not a WAV", "RIFX and then some"},
  };
  for (const auto& [what, bytes] : cases) {
    std::ofstream(folder_ / "audio" / "s.wav", std::ios::binary | std::ios::trunc) << bytes;

    auto whole = readWav(folder_ / "audio" / "s.wav", "s");
    auto head = readWavHeader(folder_ / "audio" / "s.wav", "s");

    // Both must accept or both refuse; after a shared refusal there are no fields to compare.
    ASSERT_EQ(head.has_value(), whole.has_value()) << what;
    if (!whole) continue;
    EXPECT_EQ(head->channels, whole->channels) << what;
    EXPECT_EQ(head->sampleRate, whole->sampleRate) << what;
    // Compared exactly, because both reads must reach the same frame count, also where the
    // declared length is cut to the file.
    EXPECT_EQ(head->length, whole->length) << what;
    EXPECT_TRUE(head->samples.empty()) << what;
  }
}

TEST_F(WavTest, AClipToPlayIsReadWhenItFirstSounds) {
  const std::string four = std::string(8, '\x01');
  std::ofstream(folder_ / "audio" / "s.wav", std::ios::binary) << wav(format(1) + chunk("data", 8, four));
  Assets assets({folder_});

  auto clip = assets.clipToPlay("s");

  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->samples.empty()) << "not read at load";
  // 8 bytes of mono 16-bit sound are 4 frames, 0.0005 s at 8000 Hz, known before any sample is
  // read.
  EXPECT_FLOAT_EQ(clip->length, 4.f / 8000);
  EXPECT_TRUE(readSamples(*clip));
  EXPECT_EQ(clip->samples.size(), 4u);
  // The same object, not an equal copy, so samples read through one holder are there for the
  // other.
  EXPECT_EQ(assets.clip("s"), clip) << "one clip by name, whichever way it was asked for";
}

TEST_F(WavTest, AClipWhoseFileChangedSinceItsSceneLoadedStaysSilent) {
  const std::string four = std::string(8, '\x01');
  std::ofstream(folder_ / "audio" / "s.wav", std::ios::binary) << wav(format(1) + chunk("data", 8, four));
  Assets assets({folder_});
  auto clip = assets.clipToPlay("s");
  ASSERT_NE(clip, nullptr);
  // The same 8 bytes of data are now 2 stereo frames instead of 4 mono ones, so both the channels
  // and the length differ from what the clip was given at load.
  std::ofstream(folder_ / "audio" / "s.wav", std::ios::binary | std::ios::trunc) << wav(format(2) + chunk("data", 8, four));

  EXPECT_FALSE(readSamples(*clip));
  EXPECT_TRUE(clip->samples.empty());
  EXPECT_TRUE(h.loggedContaining("changed since its scene loaded"));
  EXPECT_EQ(clip->channels, 1) << "the clip stays what the scene was told";
}

// The clip the cache holds without its samples gets them when asked for by clip().
TEST_F(WavTest, ClipReadsTheSamplesOfAClipKnownByItsHeader) {
  // Both bytes of a sample are 0x02, so each sample must read as 0x0202.
  std::ofstream(folder_ / "audio" / "s.wav", std::ios::binary) << wav(format(1) + chunk("data", 8, std::string(8, '\x02')));
  Assets assets({folder_});
  // Puts the clip into the cache with its header alone, which is the state clip() has to complete
  // below.
  ASSERT_NE(assets.clipToPlay("s"), nullptr);

  auto clip = assets.clip("s");

  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples, std::vector<std::int16_t>(4, 0x0202));
}

}  // namespace
}  // namespace engine
