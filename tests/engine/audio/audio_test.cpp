// Audio sources and the headless audio model: what plays, at which volume,
// for how long, and what the mixer hears.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "harness/harness.h"

using namespace engine;

namespace {

// The clip carries no samples, so its length alone decides how long a voice of it lasts.
std::shared_ptr<AudioClip> makeClip(const std::string& name, float length) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->length = length;
  return c;
}

class AudioTest : public ::testing::Test {
 protected:
  // Order matters here: members initialise from top to bottom, and the object, the source and the
  // audio system all come out of the harness, so it has to stand first.
  harness::Harness h;
  SceneObject& obj = h->createObject("Speaker");
  AudioSource& src = obj.addComponent<AudioSource>();
  std::shared_ptr<AudioClip> drag = makeClip("drag", 0.5f);
  std::shared_ptr<AudioClip> music = makeClip("music", 10.f);
  AudioSystem& audio = h->audio();
};

TEST_F(AudioTest, OneShotsOverlapAndLeaveTheMainVoiceAlone) {
  src.clip = music;
  src.play();

  src.playOneShot(drag);
  h.frame();
  src.playOneShot(drag);
  h.frame();
  src.playOneShot(drag);

  EXPECT_EQ(audio.soundingCount("drag"), 3);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_EQ(src.clip, music);
  ASSERT_EQ(audio.playsOf("drag").size(), 3u);
  for (const AudioPlay& p : audio.playsOf("drag")) {
    EXPECT_TRUE(p.oneShot);
    EXPECT_EQ(p.source, "Speaker");
    EXPECT_EQ(p.volume, 1.f);
  }
  // Each copy ends half a second after its own start, one frame apart.
  h.frames(27);
  // The first copy started two frames before the third, so after 27 more frames it is 29 frames
  // old: 29/60 is 0.483 s, still under 0.5. The next frame makes it 30/60 = 0.5 s and it ends.
  EXPECT_EQ(audio.soundingCount("drag"), 3);
  h.frame();
  EXPECT_EQ(audio.soundingCount("drag"), 2);
  h.frame();
  EXPECT_EQ(audio.soundingCount("drag"), 1);
  h.frame();
  EXPECT_EQ(audio.soundingCount("drag"), 0);
  EXPECT_TRUE(src.isPlaying());
}

TEST_F(AudioTest, RecordedVolumeIsClampedTable) {
  struct Case {
    float volume, scale, expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The product of volume and scale is held to 0..1, and NaN counts as 0. The scale has no upper
  // limit of its own: 0.25 times 2 gives 0.5, while 0.5 times 3 gives 1.5 and is cut to 1.
  const Case cases[] = {{1, 1, 1},       {0.5f, 1, 0.5f},  {100, 1, 1},   {-1, 1, 0},  {nan, 1, 0},
                        {0.8f, 0.5f, 0.4f}, {0.5f, 3, 1},  {1, -2, 0},    {0, 1, 0},   {0.25f, 2, 0.5f}};
  for (const Case& c : cases) {
    // Without this the second row would find two records, and plays()[0] would still be the first
    // row's.
    audio.clearPlays();
    src.setVolume(c.volume);

    src.playOneShot(drag, c.scale);

    ASSERT_EQ(audio.plays().size(), 1u);
    EXPECT_FLOAT_EQ(audio.plays()[0].volume, c.expected) << "volume " << c.volume << " scale " << c.scale;
    // Both comparisons are false for NaN, so they also show that the NaN row left an ordinary
    // number in the source.
    EXPECT_GE(src.volume(), 0.f);
    EXPECT_LE(src.volume(), 1.f);
  }
}

TEST_F(AudioTest, VolumeFromSceneDataCountsAsClamped) {
  struct Case {
    float set, reads;
  };
  for (const Case c : {Case{100, 1}, Case{-3, 0}, Case{0.3f, 0.3f}}) {
    src.setVolume(c.set);
    EXPECT_FLOAT_EQ(src.volume(), c.reads) << "set " << c.set;
  }
}

TEST_F(AudioTest, OneShotStartedSilentBecomesAudibleWhenTheVolumeReturns) {
  struct Mixer : AudioListener {
    std::vector<std::pair<std::uint64_t, float>> volumes;
    void voiceVolumeChanged(std::uint64_t id, float v) override { volumes.push_back({id, v}); }
  } mixer;
  audio.addListener(&mixer);
  src.setVolume(0);
  src.playOneShot(music);
  h.frame();
  ASSERT_EQ(audio.sounding().size(), 1u);
  EXPECT_EQ(audio.audibleVolume(*audio.sounding()[0]), 0.f);

  src.setVolume(100);
  h.frame();

  EXPECT_EQ(audio.audibleVolume(*audio.sounding()[0]), 1.f);
  // One report only: starting at volume 0 is no change, the step from 0 to 1 is.
  ASSERT_EQ(mixer.volumes.size(), 1u);
  EXPECT_EQ(mixer.volumes[0].first, audio.sounding()[0]->id);
  EXPECT_EQ(mixer.volumes[0].second, 1.f);
  // The record keeps the volume the play started with, even though the voice now sounds at 1.
  EXPECT_EQ(audio.plays()[0].volume, 0.f);
  // The listener is a local and the audio system outlives it, so it has to come off before the
  // test body ends.
  audio.removeListener(&mixer);
}

TEST_F(AudioTest, VoiceLastsItsClipLengthOverThePitch) {
  struct Case {
    float length, pitch;
    int framesSounding;  // at 60 frames a second
  };
  // One second is 60 frames and the voice ends on the 60th, which leaves 59 that end with it still
  // playing. Pitch 2 halves that to 30 frames, so 29; half a second at pitch 0.5 lasts a full
  // second again.
  const Case cases[] = {{1, 1, 59}, {1, 2, 29}, {0.5f, 0.5f, 59}, {0, 1, 0}};
  for (const Case& c : cases) {
    src.stop();
    src.pitch = c.pitch;
    src.clip = makeClip("tone", c.length);  // made in code: no samples, only a length
    src.play();

    int frames = 0;
    // The limit of 1000 keeps a voice that never ends from hanging the test.
    while (src.isPlaying() && frames < 1000) {
      h.frame();
      if (src.isPlaying()) ++frames;
    }

    EXPECT_EQ(frames, c.framesSounding) << "length " << c.length << " pitch " << c.pitch;
  }
}

TEST_F(AudioTest, LengthComesFromSamplesWhenNotGiven) {
  AudioClip c;
  c.sampleRate = 100;
  c.channels = 2;
  c.samples.assign(300, 0);

  // The samples of both channels are counted together: 300 / 2 channels / 100 per second = 1.5 s.
  EXPECT_FLOAT_EQ(clipLength(c), 1.5f);
}

TEST_F(AudioTest, PlayRestartsTheMainVoiceAndLoopKeepsIt) {
  src.clip = drag;
  src.loop = true;

  src.play();
  h.step(0.3);
  src.play();
  EXPECT_EQ(src.time(), 0.f);
  h.step(2.0);

  EXPECT_TRUE(src.isPlaying());
  // The second play() replaced the first voice instead of adding one. Looping past four clip
  // lengths adds no record either, so the two records below are the two calls.
  EXPECT_EQ(audio.soundingCount("drag"), 1);
  EXPECT_LT(src.time(), 0.5f);
  EXPECT_EQ(audio.plays().size(), 2u);
  EXPECT_FALSE(audio.plays()[0].oneShot);
}

TEST_F(AudioTest, StopEndsTheMainVoiceAndTheOneShots) {
  src.clip = music;
  src.play();
  src.playOneShot(drag);

  src.stop();

  EXPECT_FALSE(src.isPlaying());
  EXPECT_TRUE(audio.sounding().empty());
}

TEST_F(AudioTest, DisabledSourcePlaysNothingAndSaysSo) {
  src.clip = music;
  src.setEnabled(false);

  src.play();
  src.playOneShot(drag);

  EXPECT_TRUE(audio.plays().empty());
  EXPECT_TRUE(h.loggedContaining("AudioSource Speaker: cannot play"));
}

TEST_F(AudioTest, EnablingASourceThatPlaysOnAwakeStartsItsClip) {
  src.clip = music;
  src.setEnabled(false);
  EXPECT_FALSE(src.isPlaying());

  src.setEnabled(true);

  EXPECT_TRUE(src.isPlaying());
  // With the flag off, the same disabling and enabling starts nothing. The result also shows that
  // disabling ended the voice started above.
  src.playOnAwake = false;
  src.setEnabled(false);
  src.setEnabled(true);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioTest, VoicesEndWithTheirSource) {
  struct Mixer : AudioListener {
    int started = 0, stopped = 0;
    void voiceStarted(const Voice&, float, float, bool) override { ++started; }
    void voiceStopped(std::uint64_t) override { ++stopped; }
  } mixer;
  audio.addListener(&mixer);
  src.playOneShot(music);
  src.playOneShot(drag);

  h->destroy(obj);
  h.frame();

  EXPECT_TRUE(audio.sounding().empty());
  EXPECT_EQ(mixer.started, 2);
  EXPECT_EQ(mixer.stopped, 2);
  audio.removeListener(&mixer);
}

TEST_F(AudioTest, GlobalMuteSilencesButStillRecords) {
  audio.setMuted(true);

  src.playOneShot(drag);

  ASSERT_EQ(audio.sounding().size(), 1u);
  EXPECT_EQ(audio.audibleVolume(*audio.sounding()[0]), 0.f);
  EXPECT_EQ(audio.plays()[0].volume, 1.f);
}

TEST_F(AudioTest, PausedApplicationHoldsTheVoices) {
  src.playOneShot(drag);
  h.pause();

  // Four clip lengths pass while paused and use up none of the voice's half second; the 0.6 s
  // after resuming then end it.
  h.step(2.0);
  EXPECT_EQ(audio.soundingCount("drag"), 1);
  h.resume();
  h.step(0.6);

  EXPECT_EQ(audio.soundingCount("drag"), 0);
}

}  // namespace
