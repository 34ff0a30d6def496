// Ogg Vorbis sounds, the small form a browser downloads: the header gives the
// length the scene is told without decoding, the samples agree with it, and a
// broken file is refused without reading past its bytes.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include "engine/storage/assets.h"
#include "engine/storage/ogg_vorbis.h"
#include "harness/harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// tests/assets/audio/tone_440.ogg: 1 s of a 440 Hz sine at half of full
// scale under a faint noise (so it takes more than one page), 22050 Hz mono,
// encoded from 16-bit PCM at Vorbis quality 3.
constexpr int kToneFrames = 22050;
constexpr double kToneRms = 0.5 / std::sqrt(2.0) * 32767;

std::string toneBytes() {
  std::ifstream in(fs::path(PLAYNEST_TEST_ASSETS) / "audio" / "tone_440.ogg", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double rms(const std::vector<std::int16_t>& s) {
  double sum = 0;
  for (auto v : s) sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

class OggTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("playnest-ogg-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_ / "audio");
  }
  void TearDown() override { fs::remove_all(folder_); }

  void write(const std::string& file, const std::string& bytes) {
    std::ofstream(folder_ / "audio" / file, std::ios::binary | std::ios::trunc) << bytes;
  }

  harness::Harness h;
  fs::path folder_;
};

TEST_F(OggTest, HeaderAndSamplesGiveTheEncodedLengthAndLevel) {
  write("tone.ogg", toneBytes());

  auto head = readOggHeader(folder_ / "audio" / "tone.ogg", "tone");
  auto whole = readOgg(folder_ / "audio" / "tone.ogg", "tone");

  ASSERT_TRUE(head && whole);
  EXPECT_EQ(head->sampleRate, 22050);
  EXPECT_EQ(head->channels, 1);
  EXPECT_FLOAT_EQ(head->length, 1.f);
  EXPECT_TRUE(head->samples.empty());
  EXPECT_EQ(whole->length, head->length);
  EXPECT_EQ(whole->samples.size(), std::size_t{kToneFrames});
  EXPECT_NEAR(rms(whole->samples), kToneRms, kToneRms * 0.03) << "the level survives the encoding";
}

TEST_F(OggTest, AnAssetFolderOfOggSoundsPlaysLikeOneOfWavs) {
  write("tone.ogg", toneBytes());
  Assets assets({folder_});

  auto clip = assets.clipToPlay("tone");

  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->samples.empty()) << "not decoded at load";
  EXPECT_FLOAT_EQ(clip->length, 1.f);
  EXPECT_TRUE(readSamples(*clip));
  EXPECT_EQ(clip->samples.size(), std::size_t{kToneFrames});
}

TEST_F(OggTest, BrokenFilesAreRefusedTable) {
  const std::string tone = toneBytes();
  ASSERT_GT(tone.size(), 200u);
  std::string notVorbis = tone;
  notVorbis[28 + static_cast<unsigned char>(tone[26])] = 'X';  // the codec's name in the first packet
  std::string noChannels = tone;
  noChannels[27 + static_cast<unsigned char>(tone[26]) + 11] = 0;
  // The comment packet: "\x03vorbis", the vendor's length and name, then the count of comments.
  std::string manyComments = tone;
  const std::size_t comments = tone.find("\x03vorbis");
  ASSERT_NE(comments, std::string::npos);
  const std::size_t vendor = static_cast<unsigned char>(tone[comments + 7]) | static_cast<unsigned char>(tone[comments + 8]) << 8;
  manyComments.replace(comments + 11 + vendor, 4, "\xff\xff\xff\x7f");
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"not an Ogg file", std::string(400, 'x')},
      {"only the page signature", "OggS"},
      {"the first page cut inside its header", tone.substr(0, 20)},
      {"the first page alone", tone.substr(0, 58)},
      {"a stream of another codec", notVorbis},
      {"no channels", noChannels},
      {"the setup header missing", tone.substr(0, 58) + tone.substr(tone.size() - 300)},
      {"two thousand million comments", manyComments},
  };
  for (const auto& [what, bytes] : cases) {
    write("s.ogg", bytes);
    Assets assets({folder_});

    auto clip = assets.clip("s");
    auto whole = decodeOgg(bytes, "s");

    EXPECT_EQ(clip, nullptr) << what;
    EXPECT_FALSE(whole) << what;
  }
  EXPECT_TRUE(h.loggedContaining("is not an Ogg Vorbis file"));
}

// A file cut short keeps its header's promise or is refused: the clip is
// never longer than the samples it holds.
TEST_F(OggTest, ACutFileNeverClaimsMoreThanItHolds) {
  const std::string tone = toneBytes();
  int decoded = 0;
  for (std::size_t cut = tone.size() / 4; cut < tone.size(); cut += tone.size() / 16) {
    auto whole = decodeOgg(tone.substr(0, cut), "s");
    if (!whole) continue;
    ++decoded;
    EXPECT_EQ(whole->samples.size(), static_cast<std::size_t>(std::lround(whole->length * static_cast<float>(whole->sampleRate))))
        << "cut at " << cut;
    EXPECT_LT(whole->length, 1.f) << "cut at " << cut;
  }
  EXPECT_GT(decoded, 0) << "a file cut after whole pages still plays what they hold";
}

TEST_F(OggTest, TheRawFileWinsWhereBothArePresent) {
  write("tone.ogg", toneBytes());
  std::ifstream beep(fs::path(PLAYNEST_TEST_ASSETS) / "audio" / "beep.wav", std::ios::binary);
  write("tone.wav", {std::istreambuf_iterator<char>(beep), std::istreambuf_iterator<char>()});
  Assets assets({folder_});

  auto clip = assets.clipToPlay("tone");

  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->unread.extension(), ".wav");
}

}  // namespace
}  // namespace engine
