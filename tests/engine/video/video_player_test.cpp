// Video player: the headless model over clip length and frame rate, and the
// decoder hook.
#include <gtest/gtest.h>

#include "engine/video/video_player.h"
#include "harness/harness.h"

using namespace engine;

namespace {

// No media is behind the clip: length and frame rate are what the headless model counts with, so 2
// s at 10 frames per second makes 20 frames.
std::shared_ptr<VideoClip> makeVideo(float length, float fps) {
  auto v = std::make_shared<VideoClip>();
  v->name = "cartoon";
  v->length = length;
  v->frameRate = fps;
  return v;
}

// The order of the members matters: `obj` is created through `h`, and `player` on `obj`. The name
// "Screen" is part of the log lines expected below.
class VideoPlayerTest : public ::testing::Test {
 protected:
  harness::Harness h;
  SceneObject& obj = h->createObject("Screen");
  VideoPlayer& player = obj.addComponent<VideoPlayer>();
};

TEST_F(VideoPlayerTest, ClipPlaysToItsEndInGameTime) {
  player.clip = makeVideo(2, 10);

  player.play();
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(player.frame(), 0);
  EXPECT_EQ(player.length(), 2.0);
  h.step(1.0);
  EXPECT_NEAR(player.time(), 1.0, 1e-4);
  EXPECT_EQ(player.frame(), 10);
  // Asks for 2.5 s in all from a clip of 2 s, so the time must stop at exactly 2.0 and the frame
  // at the last index, 20 - 1 = 19.
  h.step(1.5);

  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.time(), 2.0);
  EXPECT_EQ(player.frame(), 19);
  EXPECT_EQ(player.frameCount(), 20);
}

TEST_F(VideoPlayerTest, PlayAfterTheEndStartsAgain) {
  player.clip = makeVideo(0.5f, 10);
  player.play();
  h.step(1.0);

  // Unlike play() after a pause, which goes on from the held time, this one rewinds, and does so
  // before another frame has run.
  player.play();

  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(player.time(), 0.0);
  EXPECT_EQ(player.frame(), 0);
}

TEST_F(VideoPlayerTest, StopGoesBackToTheStartPauseHolds) {
  player.clip = makeVideo(10, 25);
  player.play();
  h.step(1.0);

  player.pause();
  h.step(1.0);
  EXPECT_NEAR(player.time(), 1.0, 1e-4);
  EXPECT_FALSE(player.isPlaying());
  player.play();
  h.step(1.0);
  EXPECT_NEAR(player.time(), 2.0, 1e-4);
  player.stop();

  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.time(), 0.0);
  // A stopped player has no frame at all, whereas one that ran to its end keeps its last frame.
  EXPECT_EQ(player.frame(), -1);
}

TEST_F(VideoPlayerTest, DisabledPlayerHoldsItsPlaceAndStillCountsAsPlaying) {
  player.clip = makeVideo(10, 25);
  player.play();
  h.step(1.0);

  // Unlike pause(), disabling leaves isPlaying() true. The 2 s spent disabled are not caught up
  // later: 1 s before and 1 s after make 2.
  player.setEnabled(false);
  h.step(2.0);
  EXPECT_NEAR(player.time(), 1.0, 1e-4);
  EXPECT_TRUE(player.isPlaying());
  player.setEnabled(true);
  h.step(1.0);

  EXPECT_NEAR(player.time(), 2.0, 1e-4);
}

TEST_F(VideoPlayerTest, LoopingClipWraps) {
  player.clip = makeVideo(1, 10);
  player.isLooping = true;

  player.play();
  h.step(2.5);

  EXPECT_TRUE(player.isPlaying());
  // 2.5 s into a 1 s clip leaves 0.5 s after two wraps, which is frame 5 at 10 frames per second.
  EXPECT_NEAR(player.time(), 0.5, 1e-3);
  EXPECT_EQ(player.frame(), 5);
}

TEST_F(VideoPlayerTest, AddressPlaysAsAStreamHeadless) {
  player.source = VideoSource::Url;
  player.url = "https://example.org/cartoon.mp4";

  player.play();
  h.step(3.0);

  EXPECT_TRUE(player.isPlaying());
  // With no decoder set, nothing can tell the stream's length, so it stays 0 and does not end the
  // playback. The frames still count, at 30 per second: 3 s give 90.
  EXPECT_EQ(player.length(), 0.0);
  EXPECT_EQ(player.frame(), 90);
}

TEST_F(VideoPlayerTest, NothingToPlayIsLogged) {
  struct Case {
    VideoSource source;
    const char* log;
  };
  // The fixture's player has neither clip nor address, so each source in turn finds nothing to
  // play.
  for (const Case c : {Case{VideoSource::Clip, "VideoPlayer Screen: no clip to play"},
                       Case{VideoSource::Url, "VideoPlayer Screen: no address to play"}}) {
    player.source = c.source;

    player.play();

    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(h.logged(c.log)) << c.log;
  }
}

TEST_F(VideoPlayerTest, PlaysOnAwakeWhenFirstEnabledWithASource) {
  SceneObject& other = h->createObject("Other");
  // Kept inactive until the clip is set, so the activation below is the first time the player is
  // enabled with a source. There is no play() call.
  other.setActive(false);
  auto& p = other.addComponent<VideoPlayer>();
  p.clip = makeVideo(5, 10);

  other.setActive(true);

  EXPECT_TRUE(p.isPlaying());
}

struct FakeDecoder : VideoDecoder {
  int opensPending = 2;
  bool fail = false;
  std::vector<std::int64_t> shown;
  int closed = 0;
  void open(VideoPlayer&) override {}
  State poll(VideoPlayer&, VideoInfo& info) override {
    if (fail) return State::Failed;
    // Answers Opening for the first two polls, then Ready from the third on, as the counter only
    // goes further down.
    if (opensPending-- > 0) return State::Opening;
    info.length = 1;
    info.frameRate = 4;
    return State::Ready;
  }
  void showFrame(VideoPlayer&, std::int64_t frame) override { shown.push_back(frame); }
  void close(VideoPlayer&) override { ++closed; }
};

TEST_F(VideoPlayerTest, DecoderPreparesThenDrivesTheFrames) {
  FakeDecoder decoder;
  // The hook is static and keeps a pointer to this local, so it must be reset before the test
  // returns, ahead of the fixture's own teardown.
  VideoPlayer::setDecoder(&decoder);
  player.source = VideoSource::Url;
  player.url = "https://example.org/a.mp4";

  player.play();
  // These two frames use up the two Opening answers; the next one gets Ready and starts the
  // playback.
  h.frames(2);
  EXPECT_FALSE(player.isPlaying());
  h.frame();
  EXPECT_TRUE(player.isPlaying());
  h.step(1.2);
  player.stop();
  VideoPlayer::setDecoder(nullptr);

  // 1 s at 4 frames per second has frames 0 to 3. Each is shown once, although the 1.2 s step runs
  // 72 game frames.
  EXPECT_EQ(decoder.shown, (std::vector<std::int64_t>{0, 1, 2, 3}));
  // The end of the clip, stop() and the removal of the hook lead to one close between them.
  EXPECT_EQ(decoder.closed, 1);
}

TEST_F(VideoPlayerTest, DecoderFailureIsLoggedAndNothingPlays) {
  FakeDecoder decoder;
  decoder.fail = true;
  VideoPlayer::setDecoder(&decoder);
  player.source = VideoSource::Url;
  player.url = "https://example.org/gone.mp4";

  player.play();
  h.frame();
  // Reset before the checks, while `decoder` is still alive.
  VideoPlayer::setDecoder(nullptr);

  EXPECT_FALSE(player.isPlaying());
  EXPECT_TRUE(h.logged("VideoPlayer Screen: cannot open https://example.org/gone.mp4"));
}

}  // namespace
