/*
 * Drives one `ClipIfFinished` on an object with an audio source, stepping the harness frame by
 * frame and reading back the log, the recorded plays and the component's `check` and `wait`. A
 * press starts the half-second clip and sets `wait`, which frames then count down to zero. The
 * tests run one frame before pressing, and those that count log lines clear the log first, because
 * idle frames log as well.
 */
#include "minigames/clip_if_finished.h"

#include "minigames_fixture.h"

namespace minigames {
namespace {

// Frames of an eighth of a second keep every sum exact.
constexpr float kDt = 0.125f;

class ClipIfFinishedTest : public test::MinigamesTest {
 protected:
  ClipIfFinishedTest() : object(h->createObject("Jingle")) {
    source = &object.addComponent<engine::AudioSource>();
    source->playOnAwake = false;
    // Set away from 1 so that the later check for pitch 1 can fail if the press does not reset it.
    source->pitch = 1.5f;
    player = &object.addComponent<ClipIfFinished>();
    player->sound = test::makeClip(h.runtime(), "jingle", 0.5f);
  }

  // One frame with a press going down in it, somewhere away from any object.
  void pressFrame(engine::Vec2 at = {1000, 90}) {
    h.pressScreen(at);
    h.frame(kDt);
    h.releaseScreen(at);
  }

  engine::SceneObject& object;
  engine::AudioSource* source = nullptr;
  ClipIfFinished* player = nullptr;
};

TEST_F(ClipIfFinishedTest, SoundIsEndIsLoggedEveryFrameFromTheFirstUntilAPress) {
  h.frames(5, kDt);

  EXPECT_EQ(h.countLogged("sound is end"), 5);
  EXPECT_FALSE(player->check);
  EXPECT_EQ(player->wait, 0.f);
  EXPECT_TRUE(played().empty());
}

TEST_F(ClipIfFinishedTest, APressAnywherePlaysTheClipFromItsStartAtPitchOne) {
  h.frame(kDt);
  h.clearLogs();

  pressFrame({20, 700});

  EXPECT_EQ(played(), std::vector<std::string>{"jingle"});
  EXPECT_FALSE(h->audio().plays()[0].oneShot);
  EXPECT_EQ(source->clip, player->sound);
  EXPECT_EQ(source->pitch, 1.f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(player->check);
  EXPECT_EQ(player->wait, 0.5f - kDt);
  EXPECT_EQ(h.countLogged("sound is end"), 0);
}

TEST_F(ClipIfFinishedTest, SoundIsEndComesFromTheFrameWhereWaitReachesZero) {
  h.frame(kDt);
  pressFrame();
  h.clearLogs();
  // The press frame has already taken 0.125 off the 0.5, so counting goes on from 0.375: 0.25,
  // 0.125, 0, and then it stays at 0.
  const float expectedWait[] = {0.25f, 0.125f, 0.f, 0.f};
  const bool expectedEnd[] = {false, false, true, true};

  for (int i = 0; i < 4; ++i) {
    h.frame(kDt);

    EXPECT_EQ(player->wait, expectedWait[i]) << "frame " << i;
    EXPECT_EQ(h.countLogged("sound is end") > 0, expectedEnd[i]) << "frame " << i;
    EXPECT_EQ(player->check, !expectedEnd[i]) << "frame " << i;
  }
  EXPECT_EQ(h.countLogged("sound is end"), 2);
}

TEST_F(ClipIfFinishedTest, APressWhileItPlaysRestartsTheClipAndTheFullWait) {
  h.frame(kDt);
  pressFrame();
  h.frame(kDt);
  h.clearLogs();

  pressFrame();

  // Plays are counted from the start of the test, as clearing the logs leaves them alone: two
  // starts, but one voice still sounding.
  EXPECT_EQ(playsOf("jingle"), 2);
  EXPECT_EQ(h->audio().soundingCount("jingle"), 1);
  EXPECT_EQ(player->wait, 0.5f - kDt);
  EXPECT_TRUE(player->check);
}

TEST_F(ClipIfFinishedTest, HoldingThePressDoesNotRestartTheClip) {
  h.frame(kDt);
  h.pressScreen({300, 300});

  h.frames(3, kDt);

  EXPECT_EQ(playsOf("jingle"), 1);
  // 0.5 - 0.375 = 0.125; a restart in the last held frame would have left 0.375.
  EXPECT_EQ(player->wait, 0.5f - 3 * kDt);
}

TEST_F(ClipIfFinishedTest, WithoutAClipAPressPlaysNothingWithOneLogLine) {
  player->sound = nullptr;
  h.frame(kDt);
  h.clearLogs();

  pressFrame();

  EXPECT_TRUE(played().empty());
  EXPECT_FALSE(player->check);
  EXPECT_EQ(h.countLogged("ClipIfFinished on 'Jingle': no clip in 'sound'; the press plays nothing"), 1);
  // `check` stays false after the refused press, so that same frame still reports the end.
  EXPECT_EQ(h.countLogged("sound is end"), 1);
}

}  // namespace
}  // namespace minigames
