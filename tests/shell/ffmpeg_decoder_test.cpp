// The desktop program's video decoder on the packaged cartoons: frames and
// length, the picture against what the cartoon tool drew, the soundtrack on
// SDL's disk audio driver, damaged files, and the decode threads' lifetime.
#include "shell/ffmpeg_decoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "cartoon_frames.h"
#include "engine/storage/assets.h"
#include "engine/video/video_player.h"
#include "platform/test_http_server.h"
#include "device_mixes.h"
#include "sdl/audio_mixer.h"
#include "shell_fixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kVideo = fs::path(PLAYNEST_GENERATED) / "video";
const fs::path kSprites = fs::path(PLAYNEST_GENERATED) / "sprites";

std::shared_ptr<engine::VideoClip> clipAt(const fs::path& file) {
  auto c = std::make_shared<engine::VideoClip>();
  c->name = file.stem().string();
  c->file = file;
  return c;
}

// The generated sprites as the cartoon tool reads them.
class SpriteFiles {
 public:
  // Loads a sprite on first use and returns the cached copy afterwards. A failed load leaves its
  // empty image in the cache, so it is not tried again. The reference stays valid as the cache
  // grows, because std::map does not move its elements.
  const tools::RgbaImage& operator()(const std::string& name) {
    auto [it, added] = cache_.try_emplace(name);
    if (!added) return it->second;
    SDL_Surface* raw = IMG_Load((kSprites / (name + ".png")).c_str());
    if (!raw) return it->second;
    // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any machine, whatever
    // format the PNG was loaded in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    it->second.width = s->w;
    it->second.height = s->h;
    it->second.pixels.resize(static_cast<std::size_t>(s->w) * s->h * 4);
    // Copied row by row because a surface's pitch may be larger than four bytes per pixel; the
    // cached image has no padding.
    for (int y = 0; y < s->h; ++y)
      std::memcpy(&it->second.pixels[static_cast<std::size_t>(y) * s->w * 4],
                  static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return it->second;
  }

 private:
  std::map<std::string, tools::RgbaImage> cache_;
};

// Mean difference per channel between a texture (rows bottom up) and a drawn frame (rows top down).
double meanDifference(const engine::Texture& t, const tools::RgbaImage& drawn) {
  double sum = 0;
  for (int y = 0; y < drawn.height; ++y)
    for (int x = 0; x < drawn.width; ++x) {
      // Flips the row: drawn row 0, the top one, is compared with the texture's last row.
      const engine::Color32 c = t.getPixel(x, drawn.height - 1 - y);
      const std::uint8_t* d = &drawn.pixels[(static_cast<std::size_t>(y) * drawn.width + x) * 4];
      // Bytes are promoted to int before the subtraction, so a negative difference is kept for
      // abs. Alpha is left out, hence the 3 in the divisor; the result lies between 0 and 255.
      sum += std::abs(c.r - d[0]) + std::abs(c.g - d[1]) + std::abs(c.b - d[2]);
    }
  return sum / (3.0 * drawn.width * drawn.height);
}

class FfmpegDecoderTest : public ::testing::Test {
 protected:
  // Installs the decoder for every VideoPlayer, since the player holds it as a static. An empty
  // opener suits the tests that play local files.
  explicit FfmpegDecoderTest(shell::StreamOpener opener = {}) : decoder(std::move(opener)) {
    engine::VideoPlayer::setDecoder(&decoder);
  }
  ~FfmpegDecoderTest() override {
    // The players must go while the decoder still exists: it is declared after the harness and so
    // is destroyed before it. The frame carries out the destruction, and only then is the decoder
    // uninstalled.
    for (auto* o : h->allObjects()) h->destroy(*o);
    h.frame();
    engine::VideoPlayer::setDecoder(nullptr);
  }

  engine::VideoPlayer& player(const fs::path& file) {
    auto& p = h->createObject("Screen").addComponent<engine::VideoPlayer>();
    // Playback then starts only when a test calls play(), after it has cleared the log or set its
    // conditions.
    p.playOnAwake = false;
    p.clip = clipAt(file);
    return p;
  }
  // Frames of 1/15 s until `done`; the decode thread runs beside them, so a
  // frame that finds nothing decoded yet gives it a moment.
  void runUntil(const std::function<bool()>& done, int maxFrames) {
    // The condition is checked before each frame, and maxFrames bounds the run if it never holds;
    // callers check the outcome themselves.
    for (int i = 0; i < maxFrames && !done(); ++i) {
      // One step is one picture of a cartoon at 15 frames a second, so playback moves on by at
      // most about one picture per call and a test can stop on an exact frame number.
      h.frame(1.f / 15.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  harness::Harness h{shelltest::bundledConfig()};
  shell::FfmpegDecoder decoder;
};

TEST_F(FfmpegDecoderTest, APackagedCartoonDecodesToItsFramesAndLength) {
  auto& p = player(kVideo / "cartoon_counting.webm");
  p.play();
  runUntil([&] { return p.isPrepared(); }, 2000);
  ASSERT_TRUE(p.isPrepared());
  EXPECT_NEAR(p.length(), 20.0, 0.1);
  EXPECT_DOUBLE_EQ(p.frameRate(), 15.0);
  // 20 s at 15 frames a second make 300 frames, numbered 0 to 299; the player stays on the last
  // one when it ends.
  EXPECT_EQ(p.frameCount(), 300);

  runUntil([&] { return !p.isPlaying(); }, 20000);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.frame(), 299);
  // Every frame reached the texture once (it is made fresh for the player).
  EXPECT_EQ(p.targetTexture->revision(), 300u);
  EXPECT_EQ(p.targetTexture->width(), tools::kCartoonWidth);
}

TEST_F(FfmpegDecoderTest, AFramesPixelsMatchWhatTheCartoonToolDrew) {
  const tools::CartoonSpec* spec = tools::findCartoon("cartoon_counting");
  ASSERT_NE(spec, nullptr);
  auto& p = player(kVideo / "cartoon_counting.webm");
  p.play();
  runUntil([&] { return p.frame() >= 100; }, 20000);
  // The comparison below draws frame 100, so playback must have stopped on exactly that one.
  ASSERT_EQ(p.frame(), 100);

  SpriteFiles sprites;
  // The return type is spelled out because a lambda would otherwise return a copy of the image.
  auto lookup = [&](const std::string& n) -> const tools::RgbaImage& { return sprites(n); };
  const double same = meanDifference(*p.targetTexture, tools::drawCartoonFrame(*spec, 100, lookup));
  // Compression keeps the match from being exact, so a limit alone proves little. A frame from
  // elsewhere in the cartoon must differ more than twice as much, which shows that the measure
  // tells frames apart.
  const double other = meanDifference(*p.targetTexture, tools::drawCartoonFrame(*spec, 250, lookup));
  EXPECT_LT(same, 6.0);
  EXPECT_GT(other, same * 2);
}

TEST_F(FfmpegDecoderTest, GarbageFailsToOpenWithOneLogLine) {
  const fs::path folder = harness::makeTempFolder("playnest-video");
  std::ofstream(folder / "garbage.webm") << std::string(20000, 'x');
  auto& p = player(folder / "garbage.webm");
  h.clearLogs();
  p.play();
  // The decode thread finds the fault, so the log line comes some frames after play(). The three
  // frames that follow would bring out a second line if there were one.
  runUntil([&] { return !h.logs().empty(); }, 2000);
  h.frames(3);
  EXPECT_EQ(h.logs().size(), 1u);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(decoder.threads(), 0u);
  fs::remove_all(folder);
}

TEST_F(FfmpegDecoderTest, ATruncatedFileBreaksOffWithOneLogLine) {
  const fs::path folder = harness::makeTempFolder("playnest-video");
  const fs::path whole = kVideo / "cartoon_animals.webm";
  std::ifstream in(whole, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Keeps the first two fifths: enough for the file to open and play more than ten frames before
  // the data runs out.
  std::ofstream(folder / "cut.webm", std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 5);
  auto& p = player(folder / "cut.webm");
  h.clearLogs();
  p.play();
  runUntil([&] { return !h.logs().empty(); }, 20000);
  h.frames(3);
  ASSERT_EQ(h.logs().size(), 1u);
  // The line must name the object whose player failed.
  EXPECT_NE(h.logs()[0].find("Screen"), std::string::npos);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_GT(p.frame(), 10);
  fs::remove_all(folder);
}

TEST_F(FfmpegDecoderTest, StopJoinsTheDecodeThreadAndRewinds) {
  auto& p = player(kVideo / "cartoon_alphabet.webm");
  p.play();
  runUntil([&] { return p.frame() >= 5; }, 2000);
  EXPECT_EQ(decoder.threads(), 1u);
  p.stop();
  // Checked with no frame in between: stop() itself must have joined the thread. Frame -1 means
  // that no picture is current.
  EXPECT_EQ(decoder.threads(), 0u);
  EXPECT_EQ(p.frame(), -1);
  p.play();
  runUntil([&] { return p.isPlaying(); }, 2000);
  // Playing again after a stop starts from the first picture, not from where it stopped.
  EXPECT_EQ(p.frame(), 0);
  // Destroying a player in the middle of playback must join its thread just as stop() does.
  h->destroy(p.object());
  h.frame();
  EXPECT_EQ(decoder.threads(), 0u);
}

std::string fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The cartoon with the sample rate in its soundtrack's Vorbis header (one
// byte of the file) changed to 12,932,642 Hz, which the resampler refuses.
std::string withImpossibleSampleRate(const fs::path& file) {
  std::string bytes = fileBytes(file);
  // The signature is a byte of value 1 followed by "vorbis", seven bytes in all.
  const std::size_t header = bytes.find(std::string("\x01vorbis", 7));
  if (header == std::string::npos) return {};
  // After the signature come four version bytes and one channel count, so the rate takes bytes 12
  // to 15, lowest first. Byte 14 counts 65,536 each: 0xC5 is 197, and 197 x 65,536 + 22,050 =
  // 12,932,642.
  bytes[header + 14] = static_cast<char>(0xC5);
  return bytes;
}

std::uint32_t sampleRateIn(const std::string& bytes) {
  const std::size_t at = bytes.find(std::string("\x01vorbis", 7)) + 12;
  std::uint32_t rate = 0;
  // Reads from the highest byte down to rebuild the little-endian value. The cast keeps a byte
  // such as 0xC5 from being extended as a negative number.
  for (int i = 3; i >= 0; --i) rate = (rate << 8) | static_cast<unsigned char>(bytes[at + i]);
  return rate;
}

TEST_F(FfmpegDecoderTest, ACartoonWithAnImpossibleSampleRateFailsWithOneLogLine) {
  const std::string bytes = withImpossibleSampleRate(kVideo / "cartoon_counting.webm");
  // Confirms that the change hit the rate field; otherwise a later failure could have another
  // cause.
  ASSERT_EQ(sampleRateIn(bytes), 12932642u);
  const fs::path folder = harness::makeTempFolder("playnest-video");
  std::ofstream(folder / "rate.webm", std::ios::binary) << bytes;
  auto& p = player(folder / "rate.webm");
  h.clearLogs();
  p.play();
  runUntil([&] { return !h.logs().empty(); }, 2000);
  h.frames(3);
  ASSERT_EQ(h.logs().size(), 1u);
  EXPECT_NE(h.logs()[0].find("Screen"), std::string::npos);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(decoder.threads(), 0u);

  // The room goes on: the next cartoon plays.
  auto& next = player(kVideo / "cartoon_alphabet.webm");
  next.play();
  runUntil([&] { return next.frame() >= 3; }, 2000);
  EXPECT_TRUE(next.isPlaying());
  fs::remove_all(folder);
}

// Stopping a cartoon joins its decode thread whatever the thread is doing:
// opening, decoding ahead or waiting with a full queue.
TEST_F(FfmpegDecoderTest, ManyOpenAndStopCyclesEachJoinTheirThread) {
  auto& p = player(kVideo / "cartoon_alphabet.webm");
  for (int cycle = 0; cycle < 300; ++cycle) {
    p.play();
    // Zero to three frames between play and stop make the stop meet the thread at different
    // stages.
    h.frames(cycle % 4);
    // Every 25th cycle, 12 of the 300, first waits for real playback, so that stopping a thread
    // that is already delivering pictures is covered too.
    if (cycle % 25 == 0) runUntil([&] { return p.frame() >= 2; }, 2000);
    p.stop();
    ASSERT_EQ(decoder.threads(), 0u) << "cycle " << cycle;
  }
}

// Network cartoons from a local server, over the program's HTTP client.
class CartoonStream : public FfmpegDecoderTest {
 protected:
  explicit CartoonStream(platform::HttpLimits limits = {}) : FfmpegDecoderTest(shell::httpStreamOpener(limits)) {}
  engine::VideoPlayer& streamPlayer(const std::string& path) {
    auto& p = h->createObject("Stream").addComponent<engine::VideoPlayer>();
    p.playOnAwake = false;
    p.source = engine::VideoSource::Url;
    p.url = server.address(path);
    return p;
  }

  // Destroyed before the base class's destructor runs, so a player still streaming at the end of a
  // test loses its server first and is destroyed after that.
  platform::test::TestHttpServer server;
};

TEST_F(CartoonStream, ACartoonFromTheServerPlays) {
  server.route("/alphabet.webm", {.body = fileBytes(kVideo / "cartoon_alphabet.webm"), .headers = {}});
  auto& p = streamPlayer("/alphabet.webm");
  p.play();
  // Frame 45 is three seconds into the cartoon.
  runUntil([&] { return p.frame() >= 45; }, 5000);
  EXPECT_TRUE(p.isPlaying());
  EXPECT_EQ(p.frame(), 45);
  EXPECT_NEAR(p.length(), 20.8, 0.1);
  // The whole playback must be served by one request, with no second fetch to probe the file or
  // read its length.
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(CartoonStream, AStreamWithAnImpossibleSampleRateFailsWithOneLogLine) {
  server.route("/rate.webm", {.body = withImpossibleSampleRate(kVideo / "cartoon_counting.webm")});
  auto& p = streamPlayer("/rate.webm");
  h.clearLogs();
  p.play();
  // The fault must end the same way over HTTP as from a file: one line that names the object, and
  // no thread left.
  runUntil([&] { return !h.logs().empty(); }, 5000);
  h.frames(3);
  ASSERT_EQ(h.logs().size(), 1u);
  EXPECT_NE(h.logs()[0].find("Stream"), std::string::npos);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(decoder.threads(), 0u);
}

TEST_F(CartoonStream, AnAddressOfAnotherSchemeIsNeverOpened) {
  auto& p = h->createObject("Stream").addComponent<engine::VideoPlayer>();
  p.playOnAwake = false;
  p.source = engine::VideoSource::Url;
  p.url = "file:///etc/passwd";
  h.clearLogs();
  p.play();
  h.frames(2);
  // The address must be turned down with one log line and without leaving a decode thread.
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(h.logs().size(), 1u);
  EXPECT_EQ(decoder.threads(), 0u);
}

class StalledCartoonStream : public CartoonStream {
 protected:
  // Static because it supplies an argument for the base class's constructor, before this object's
  // own part exists. A transfer below 1000 bytes a second for one second counts as stalled, which
  // keeps the test short.
  static platform::HttpLimits quickLimits() {
    platform::HttpLimits l;
    l.lowSpeedBytesPerSecond = 1000;
    l.lowSpeedSeconds = 1;
    return l;
  }
  StalledCartoonStream() : CartoonStream(quickLimits()) {}
};

TEST_F(StalledCartoonStream, AServerThatStallsEndsInTheTimeOutWhileTheLoopRunsOn) {
  server.route("/stall.webm", {.body = fileBytes(kVideo / "cartoon_counting.webm"), .headers = {}, .stall = true});
  auto& p = streamPlayer("/stall.webm");
  h.clearLogs();
  p.play();
  int framesRun = 0;
  bool playedBeforeTheEnd = false;
  runUntil([&] {
    // runUntil evaluates this once before each frame, so the counter follows the frames that ran
    // while the stream waited.
    ++framesRun;
    // Remembers that pictures were shown at some point, because the player has stopped by the time
    // this is checked.
    playedBeforeTheEnd |= p.isPlaying() && p.frame() >= 1;
    return !h.logs().empty();
  }, 20000);
  h.frames(3);
  EXPECT_TRUE(playedBeforeTheEnd);
  ASSERT_EQ(h.logs().size(), 1u);
  EXPECT_NE(h.logs()[0].find("Stream"), std::string::npos);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_GT(framesRun, 10);  // the frames went on while the stream waited
  server.releaseStalled();
}

// SDL's disk audio driver writes what the mixer plays to a file in real time.
class CartoonSound : public FfmpegDecoderTest {
 protected:
  void SetUp() override {
    folder_ = harness::makeTempFolder("playnest-video-audio");
    // Both variables must be set before the audio subsystem starts and the mixer opens its device,
    // since SDL reads them then.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder_ / "out.raw").c_str(), 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_TRUE(mixer_.open());
    // The mixer must be open before the decoder attaches to it. The mix counter comes last and is
    // held in an optional so that TearDown can drop it first.
    decoder.attachToMixer();
    mixes_.emplace();
  }
  void TearDown() override {
    mixes_.reset();
    // The base destructor also destroys the objects, but only after the mixer has closed; doing it
    // here ends the players while their sound still has a device.
    for (auto* o : h->allObjects()) h->destroy(*o);
    h.frame();
    // Takes off the hook that runs after each mix before the device closes.
    Mix_SetPostMix(nullptr, nullptr);
    mixer_.close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    fs::remove_all(folder_);
  }
  // Reads all the sound written so far as 16-bit samples and returns the largest magnitude, or 0
  // for a missing or empty file. Widening to int first lets -32768 become 32768.
  int loudest() {
    std::ifstream in(folder_ / "out.raw", std::ios::binary);
    int top = 0;
    std::int16_t s;
    while (in.read(reinterpret_cast<char*>(&s), 2)) top = std::max(top, std::abs(static_cast<int>(s)));
    return top;
  }
  sdl::AudioMixer mixer_;
  std::optional<sdltest::DeviceMixes> mixes_;
  fs::path folder_;
};

TEST_F(CartoonSound, TheSoundtrackReachesTheDeviceAndHoldsWhilePaused) {
  auto& p = player(kVideo / "cartoon_counting.webm");
  p.play();
  // Picture and sound go on together, a frame for each buffer the device
  // mixes, until a second of sound has been played (at most 400 buffers).
  mixes_->waitFor([&] {
    h.frame(1.f / 60.f);
    return decoder.soundSeconds(p) >= 1.0;
  }, 400);
  EXPECT_GE(decoder.soundSeconds(p), 1.0);
  // Waits on the file itself, since what the decoder has handed over may not have been written
  // yet. A peak above 1000, out of 32,768, tells the soundtrack from silence.
  mixes_->waitFor([&] { return loudest() > 1000; }, 100);
  EXPECT_GT(loudest(), 1000);

  p.pause();
  mixes_->wait(2);  // a mix already under way ends
  const double held = decoder.soundSeconds(p);
  // The device goes on mixing for 20 more buffers, so an unchanged position shows that the pause
  // held the soundtrack, not that the mixer stood still.
  mixes_->wait(20);
  EXPECT_DOUBLE_EQ(decoder.soundSeconds(p), held);
}

}  // namespace
