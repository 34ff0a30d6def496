/*
 * Checks that each named sound operation plays its own clip as a one-shot over whatever the audio
 * source is already playing, and that a missing clip, a missing source or a call made too early
 * leads to one log line and no sound. The fixture puts a source and the manager on one object and
 * gives every sound field a clip. A frame has to pass before an operation can play, so the tests
 * that expect sound run one first.
 */
#include "minigames/audio_manager.h"

#include "minigames_fixture.h"

namespace minigames {
namespace {

class AudioManagerTest : public test::MinigamesTest {
 protected:
  AudioManagerTest() : object(h->createObject("PuckSounds")) {
    source = &object.addComponent<engine::AudioSource>();
    // Keeps the source from sounding by itself, so recorded plays come from the tests' own calls.
    source->playOnAwake = false;
    sounds = &object.addComponent<AudioManager>();
    auto clip = [&](const char* n) { return test::makeClip(h.runtime(), n, 2); };
    sounds->puckcollision = clip("puckcollision");
    sounds->goal = clip("goal");
    sounds->start_ = clip("start");
    sounds->winGmae = clip("winGmae");
    sounds->loseGame = clip("loseGame");
  }

  engine::SceneObject& object;
  engine::AudioSource* source = nullptr;
  AudioManager* sounds = nullptr;
};

struct OperationCase {
  const char* op;
  const char* clip;
};
const OperationCase kOperations[] = {
    {"Goal", "goal"},       {"startsound", "start"},   {"collisionpuck", "puckcollision"},
    {"WinGame", "winGmae"}, {"LoseGame", "loseGame"},
};

TEST_F(AudioManagerTest, EachOperationPlaysItsClipOnceOverWhatPlays) {
  h.frame();
  source->clip = test::makeClip(h.runtime(), "music", 30);
  source->play();
  for (const OperationCase& c : kOperations) {
    // Empties the record so that the single play expected below belongs to this operation. The
    // music goes on sounding and is checked separately by its sounding count.
    h->audio().clearPlays();

    sounds->callOperation(c.op, {});
    h.frame();

    auto plays = h->audio().plays();
    ASSERT_EQ(plays.size(), 1u) << c.op;
    EXPECT_EQ(plays[0].clip, c.clip) << c.op;
    EXPECT_TRUE(plays[0].oneShot) << c.op;
    EXPECT_EQ(h->audio().soundingCount("music"), 1) << c.op << ": the main voice must keep playing";
  }
}

TEST_F(AudioManagerTest, TheSameSoundTwiceOverlapsItself) {
  h.frame();

  // Both calls fall between the same two frames, so the second must not cut off or replace the
  // first.
  sounds->collisionpuck();
  sounds->collisionpuck();

  EXPECT_EQ(h->audio().soundingCount("puckcollision"), 2);
}

TEST_F(AudioManagerTest, AMissingClipPlaysNothingWithOneLogLine) {
  h.frame();
  sounds->goal = nullptr;

  sounds->Goal();
  h.frame();

  EXPECT_TRUE(played().empty());
  EXPECT_EQ(h.logs(), (std::vector<std::string>{
                          "AudioManager.Goal: no clip in 'goal' on 'PuckSounds'; nothing played"}));
}

TEST_F(AudioManagerTest, AnOperationBeforeStartPlaysNothingWithOneLogLine) {
  for (const OperationCase& c : kOperations) {
    // A new harness for each operation keeps its log to one line, and no frame is run on it, so
    // the manager has not started when it is called.
    harness::Harness fresh;
    auto& o = fresh->createObject("Early");
    o.addComponent<engine::AudioSource>().playOnAwake = false;
    auto& early = o.addComponent<AudioManager>();
    // Every field gets a clip, which leaves the early call as the only reason for silence.
    early.goal = early.start_ = early.puckcollision = early.winGmae = early.loseGame =
        test::makeClip(fresh.runtime(), "any");

    early.callOperation(c.op, {});

    EXPECT_TRUE(fresh->audio().plays().empty()) << c.op;
    EXPECT_EQ(fresh.logs(), (std::vector<std::string>{std::string("AudioManager.") + c.op +
                                                      ": no audio source on 'Early' (or called before start); "
                                                      "nothing played"}))
        << c.op;
  }
}

TEST_F(AudioManagerTest, WithoutAnAudioSourceTheSceneGoesOn) {
  auto& bare = h->createObject("Bare").addComponent<AudioManager>();
  bare.goal = test::makeClip(h.runtime(), "goal");
  // Lets the manager start, so the missing source, not an early call, is what the log line reports
  // here.
  h.frame();

  bare.Goal();
  h.frame();

  EXPECT_TRUE(played().empty());
  EXPECT_EQ(h.countLogged("AudioManager.Goal: no audio source on 'Bare' (or called before start); nothing played"), 1);
}

}  // namespace
}  // namespace minigames
