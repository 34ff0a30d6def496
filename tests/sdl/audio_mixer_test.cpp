#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <SDL.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/rect_transform.h"
#include "device_mixes.h"
#include "sdl/audio_mixer.h"
#include "sdl_fixture.h"

namespace {

namespace fs = std::filesystem;

std::shared_ptr<engine::AudioClip> tone(const std::string& name, float seconds) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = name;
  c->sampleRate = 22050;
  c->channels = 1;
  for (int i = 0; i < static_cast<int>(seconds * static_cast<float>(c->sampleRate)); ++i)
    c->samples.push_back(static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440 * i / c->sampleRate)));
  c->length = seconds;
  return c;
}

// SDL's disk audio driver writes what the mixer plays to a file, in real
// time; the device, not the game, sets that pace.
class DiskAudio : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = harness::makeTempFolder("playnest-audio");
    file_ = folder_ / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_TRUE(mixer_.open());
    mixes_.emplace();
    h_->audio().addListener(&mixer_);
  }
  void TearDown() override {
    h_->audio().removeListener(&mixer_);
    mixes_.reset();
    mixer_.close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    fs::remove_all(folder_);
  }

  // The loudest sample the device has written from byte `from` on, read
  // after each buffer it mixes until one is above `threshold` (for at most
  // 200 buffers, seconds of sound).
  int loudestSample(int threshold, std::size_t from = 0) {
    int loudest = 0;
    std::size_t read = from;
    mixes_->waitFor([&] {
      std::ifstream in(file_, std::ios::binary);
      in.seekg(static_cast<std::streamoff>(read));
      std::int16_t s;
      while (in.read(reinterpret_cast<char*>(&s), 2)) {
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        read += 2;
      }
      return loudest > threshold;
    }, 200);
    return loudest;
  }

  std::size_t written() {
    std::error_code ec;
    auto n = fs::file_size(file_, ec);
    return ec ? 0 : static_cast<std::size_t>(n) & ~std::size_t{3};
  }
  // Waits until the device has mixed `buffers` more, so what it mixed
  // earlier is on disk, and says how much is.
  std::size_t settle(int buffers) {
    mixes_->wait(buffers);
    return written();
  }
  void tap(const std::string& path) {
    engine::SceneObject* o = h_->find(path);
    ASSERT_NE(o, nullptr) << path;
    engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
    h_.tapScreen({r.x + r.width / 2, r.y + r.height / 2});
  }

  engine::AudioSource& source(const std::string& name) {
    auto& o = h_->createObject(name);
    auto& s = o.addComponent<engine::AudioSource>();
    s.playOnAwake = false;
    return s;
  }

  harness::Harness h_{sdltest::bundledConfig()};
  sdl::AudioMixer mixer_;
  std::optional<sdltest::DeviceMixes> mixes_;
  fs::path folder_, file_;
};

TEST_F(DiskAudio, APlayedClipReachesTheDevice) {
  auto& s = source("Speaker");
  s.clip = tone("tone", 0.5f);
  h_.frame();

  s.play();
  h_.frame();

  EXPECT_EQ(mixer_.playingChannels(), 1);
  EXPECT_GT(loudestSample(2000), 2000);
}

TEST_F(DiskAudio, ManyOneShotsSoundAtOnceAndStopWithTheirSource) {
  auto& s = source("Board");
  auto clip = tone("tick", 2.f);
  h_.frame();

  for (int i = 0; i < 40; ++i) s.playOneShot(clip, 0.5f);
  h_.frame();
  EXPECT_EQ(mixer_.playingChannels(), 40);

  s.stop();
  h_.frame();
  EXPECT_EQ(mixer_.playingChannels(), 0);
}

TEST_F(DiskAudio, ChannelsFollowTheVolumeTheGameHears) {
  auto& s = source("Speaker");
  s.clip = tone("tone", 2.f);
  s.loop = true;
  h_.frame();
  s.setVolume(0.5f);
  s.play();
  std::uint64_t voice = h_->audio().mainVoice(s)->id;
  EXPECT_EQ(mixer_.channelVolume(voice), 64);

  struct Step {
    const char* what;
    std::function<void()> act;
    int volume;
  };
  const Step steps[] = {
      {"volume 1", [&] { s.setVolume(1); }, MIX_MAX_VOLUME},
      {"source muted", [&] { s.mute = true; }, 0},
      {"source unmuted", [&] { s.mute = false; }, MIX_MAX_VOLUME},
      {"everything muted", [&] { h_->audio().setMuted(true); }, 0},
  };
  for (const auto& step : steps) {
    step.act();
    h_.frame();
    EXPECT_EQ(mixer_.channelVolume(voice), step.volume) << step.what;
  }
}

TEST_F(DiskAudio, TheBackgroundHoldsEveryChannelAndTheForegroundResumesThem) {
  auto& s = source("Speaker");
  s.clip = tone("tone", 2.f);
  h_.frame();
  s.play();
  s.playOneShot(s.clip);
  h_.frame();

  mixer_.setPaused(true);
  EXPECT_EQ(Mix_Paused(-1), 2);
  mixer_.setPaused(false);
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_EQ(mixer_.playingChannels(), 2);
}

// The Play Zone: open the alphabet, then its letter board, then tap A.
TEST_F(DiskAudio, TappingALetterOnTheAlphabetBoardIsHeard) {
  sdltest::installRecordingServices(h_.dataFolder());
  h_.loadScene("PlayZoneScene");
  h_.step(1);
  tap("Canvas/MainMenu/OpenAlphabet");
  h_.step(1.5);
  tap("Canvas/AlphabetMenu/Tile0");
  h_.step(1.5);
  for (auto* s : h_->findComponents<engine::AudioSource>()) s->stop();
  h_.frame();
  ASSERT_EQ(mixer_.playingChannels(), 0);
  // Two device buffers: whatever was mixed before the silence is written by then.
  std::size_t silentFrom = settle(2);

  tap("Canvas/LettersBoard/Item0");

  ASSERT_EQ(h_->audio().soundingCount("letter_A"), 1);
  for (const engine::Voice* v : h_->audio().sounding())
    EXPECT_EQ(v->clip->name, "letter_A") << "only the letter sounds, so what the device plays is the letter";
  EXPECT_GT(loudestSample(1000, silentFrom), 1000);
}

TEST_F(DiskAudio, ATapOnAHubButtonIsHeard) {
  sdltest::installRecordingServices(h_.dataFolder());
  h_.loadScene("MenuScene");
  // The music and the hub's welcome are hushed, so the click is all there is to hear.
  for (const char* source : {"Music", "Launch"}) h_->find(source)->getComponent<engine::AudioSource>()->stop();
  h_.frame();
  ASSERT_EQ(mixer_.playingChannels(), 0);
  engine::Rect r = h_->find("Canvas/Bowling")->getComponent<engine::RectTransform>()->screenRect();

  h_.tapScreen({r.x + r.width / 2, r.y + r.height / 2});

  EXPECT_EQ(h_->audio().soundingCount("fx_click"), 1);
  EXPECT_GT(loudestSample(1000), 1000);
}

}  // namespace
