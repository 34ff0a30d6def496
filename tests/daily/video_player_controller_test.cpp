// The cartoon room's switchboard over the headless video players, and over a
// scripted decoder where a source opens slowly, stalls or ends.
#include "daily/video_player_controller.h"

#include <gtest/gtest.h>

#include <set>

#include "cartoon_room_fixture.h"

namespace daily {
namespace {

using test::Cartoon;
using Progress = engine::VideoDecoder::Progress;

// Entries 0, 1, 5 and 8 are packaged clips. The other eight play from an address, the same eight
// for which the controller is expected to show the loading animation when online.
std::vector<Cartoon> twelveCartoons() {
  std::vector<Cartoon> list(12, Cartoon::clip(20));
  for (int i : {2, 3, 4, 6, 7, 9, 10, 11}) list[i] = Cartoon::address();
  return list;
}

class VideoPlayerControllerTest : public ::testing::Test {
 protected:
  // The harness is declared first because the room is built on it. Members are destroyed in
  // reverse, so the room goes before the harness.
  harness::Harness h;
  test::CartoonRoom room{h};
};

TEST_F(VideoPlayerControllerTest, OnCreationAsksForSixtyFramesAndStartsEveryPlayerAfterAPause) {
  auto& c = room.open({Cartoon::clip(5), Cartoon::clip(5)});

  EXPECT_TRUE(h.logged("connectionPositiveAwake"));
  EXPECT_TRUE(c.connected());
  EXPECT_FALSE(c.videoFlag());
  EXPECT_EQ(room.services().display.targetFrameRate(), 60);
  // The shown player starts on its own enable; a disabled one waits for the room.
  EXPECT_TRUE(room.player(0).isPlaying());
  // The checks at 1.4 s and 1.6 s bracket the pause: at the first the disabled player is at frame
  // -1, not started, and at the second at frame 0, started and held.
  h.step(1.4);
  EXPECT_FALSE(room.player(1).isPlaying());
  EXPECT_EQ(room.player(1).frame(), -1);
  h.step(0.2);
  EXPECT_TRUE(room.player(0).isPlaying());
  EXPECT_TRUE(room.player(1).isPlaying());  // disabled, holding at its start
  EXPECT_EQ(room.player(1).frame(), 0);
}

TEST_F(VideoPlayerControllerTest, OfflineCreationLogsNothingAboutTheConnection) {
  room.setOnline(false);
  auto& c = room.open({Cartoon::clip(5)});
  EXPECT_FALSE(c.connected());
  EXPECT_FALSE(h.logged("connectionPositiveAwake"));
}

TEST_F(VideoPlayerControllerTest, ChangeVideoShowsLoadingOrNoConnectionOnlyForTheNamedEntries) {
  const std::set<int> loadingEntries{2, 3, 4, 6, 7, 9, 10, 11};
  const std::set<int> offlineEntries{2, 3, 4};
  for (bool online : {true, false}) {
    // Each network state gets a fresh harness and room, and the state is set before open() because
    // the controller looks at the connection when it is created.
    harness::Harness rh;
    test::CartoonRoom r{rh};
    r.setOnline(online);
    auto& c = r.open(twelveCartoons());
    r.waitForStart();
    // The values -1, 12 and 13 name no entry: no player is enabled then, yet the lines per entry
    // and the value itself are still logged.
    for (int value = -1; value <= 13; ++value) {
      SCOPED_TRACE((online ? "online, value " : "offline, value ") + std::to_string(value));
      // What the previous value left running or logged is cleared first, so whatever is found
      // afterwards comes from this call.
      r.loading().stop();
      r.loading().setEnabled(false);
      rh.clearLogs();
      c.ChangeVideo(value);

      const bool loads = online && loadingEntries.count(value);
      const bool noNet = !online && offlineEntries.count(value);
      EXPECT_EQ(r.loading().enabled(), loads);
      EXPECT_EQ(r.loading().isPlaying(), loads);
      EXPECT_EQ(c.playingOffline(), noNet);
      for (int i = 0; i < 12; ++i) EXPECT_EQ(r.player(i).enabled(), i == value) << i;
      // Steps 2 to 4 run once per entry of the list, log lines included.
      EXPECT_EQ(rh.countLogged("log"), loads ? 12 : 0);
      EXPECT_EQ(rh.countLogged("isplayintrue"), noNet ? 12 : 0);
      EXPECT_EQ(rh.countLogged("isplayinfalse"), noNet ? 0 : 12);
      ASSERT_FALSE(rh.logs().empty());
      EXPECT_EQ(rh.logs().back(), std::to_string(value));
      // Online with value 2, twelve "log", twelve "isplayinfalse" and the value make 25 lines.
      // Offline with value 3, twelve "isplayintrue" and the value make 13.
      EXPECT_EQ(rh.logs().size(), 12u * (loads ? 2 : 1) + 1);
    }
  }
}

// The steps that run per entry have nothing to run over, so just the closing line with the value
// is left.
TEST_F(VideoPlayerControllerTest, ChangeVideoOnAnEmptyListLogsOnlyTheValue) {
  auto& c = room.open({});
  h.clearLogs();
  c.ChangeVideo(3);
  EXPECT_EQ(h.logs(), std::vector<std::string>{"3"});
  EXPECT_FALSE(room.loading().isPlaying());
}

TEST_F(VideoPlayerControllerTest, ChangeVideoNeitherPlaysNorStopsTheCartoons) {
  auto& c = room.open({Cartoon::clip(5), Cartoon::clip(5)});
  room.waitForStart();
  h.step(1);
  // No frame runs between the two readings of the time, so they must match exactly. The change
  // moves the enabled flag from player 0 to player 1 and leaves playback alone.
  const double before = room.player(0).time();
  c.ChangeVideo(1);
  EXPECT_TRUE(room.player(0).isPlaying());
  EXPECT_DOUBLE_EQ(room.player(0).time(), before);
  EXPECT_FALSE(room.player(0).enabled());
  EXPECT_TRUE(room.player(1).enabled());
}

TEST_F(VideoPlayerControllerTest, OfflineNetworkCartoonShowsThePanelUntilTheNextChange) {
  room.setOnline(false);
  auto& c = room.open(twelveCartoons());
  room.waitForStart();
  c.ChangeVideo(3);
  h.clearLogs();
  // The line is logged once a frame while the offline state lasts, so three frames give three
  // lines.
  h.frames(3);
  EXPECT_EQ(h.countLogged("noconnectUpdate"), 3);
  EXPECT_TRUE(room.panelShown());
  EXPECT_FALSE(room.loading().isPlaying());

  // The network comes back: the state stays, the panel is shown and hidden in the same frame.
  room.setOnline(true);
  h.clearLogs();
  h.frame();
  EXPECT_TRUE(c.playingOffline());
  EXPECT_TRUE(c.connected());
  EXPECT_EQ(h.countLogged("noconnectUpdate"), 1);
  EXPECT_FALSE(room.panelShown());

  // Choosing another cartoon ends the offline state; the return of the network above did not.
  c.ChangeVideo(0);
  h.clearLogs();
  h.frame();
  EXPECT_FALSE(c.playingOffline());
  EXPECT_EQ(h.countLogged("noconnectUpdate"), 0);
}

TEST_F(VideoPlayerControllerTest, OfflineEntriesOutsideTwoToFourShowNoPanel) {
  room.setOnline(false);
  auto& c = room.open(twelveCartoons());
  room.waitForStart();
  // These five play from an address too, but the offline state is tied to entries 2 to 4, so they
  // get neither the state nor the panel.
  for (int value : {6, 7, 9, 10, 11}) {
    c.ChangeVideo(value);
    h.frame();
    EXPECT_FALSE(room.panelShown()) << value;
    EXPECT_FALSE(c.playingOffline()) << value;
  }
}

TEST_F(VideoPlayerControllerTest, EndedPackagedCartoonHandsOverToTheNextFromItsStart) {
  room.open({Cartoon::clip(3), Cartoon::clip(2), Cartoon::address()});
  room.waitForStart();
  h.clearLogs();
  // The three seconds of cartoon 0 began at the load, so the wait for the start has already used
  // up part of them.
  h.step(1.45);  // cartoon 0 (started at the load) ends and hands over

  EXPECT_EQ(h.countLogged("Hello"), 1);
  EXPECT_FALSE(room.player(0).enabled());
  EXPECT_EQ(room.player(0).frame(), -1);  // stopped
  auto& next = room.player(1);
  EXPECT_TRUE(next.enabled());
  EXPECT_TRUE(next.isPlaying());
  // Started while disabled, it held its first frame and runs from there.
  EXPECT_LT(next.time(), 0.1);
  EXPECT_LE(next.frame(), 2);

  // Cartoon 1 ends; its successor plays from an address, so nothing follows.
  h.step(2.5);
  // The count is still the one from the first handover: 2.5 s outlast the two-second clip, and its
  // end adds no second line.
  EXPECT_EQ(h.countLogged("Hello"), 1);
  EXPECT_TRUE(room.player(1).enabled());
  EXPECT_FALSE(room.player(2).enabled());
}

TEST_F(VideoPlayerControllerTest, TheLastCartoonHasNoSuccessor) {
  room.open({Cartoon::clip(5), Cartoon::clip(1)}, 1);
  room.waitForStart();
  // Stopping and playing puts the one-second clip back at its start, so its end falls inside the
  // 1.5 s step.
  room.player(1).stop();
  room.player(1).play();
  h.step(1.5);
  EXPECT_FALSE(h.logged("Hello"));
  EXPECT_TRUE(room.player(1).enabled());
  EXPECT_FALSE(room.player(0).enabled());
  EXPECT_FALSE(room.player(1).isPlaying());
}

TEST_F(VideoPlayerControllerTest, LoadingAnimationRunsUntilTheNetworkCartoonPlays) {
  test::ScriptedDecoder decoder;
  auto& c = room.open(twelveCartoons());
  room.waitForStart();
  // Cartoon 2 is stopped and opened again, slowly.
  decoder.scripts["Cartoon2"] = {.openingPolls = 10, .length = 0, .progress = {}};
  // Cartoon 2 already started during the wait, before its script was set, so it has to be opened
  // again for the slow opening to take effect.
  room.player(2).stop();
  room.player(2).play();
  c.ChangeVideo(2);
  // Five frames are too few for the ten opening polls, so the source is still opening. With the
  // six frames further down it is past them and plays.
  h.frames(5);
  EXPECT_TRUE(room.loading().enabled());
  EXPECT_TRUE(room.loading().isPlaying());
  EXPECT_FALSE(room.player(2).isPlaying());
  h.frames(6);  // ready in the player's update, after the room's
  EXPECT_TRUE(room.player(2).isPlaying());
  EXPECT_TRUE(room.loading().isPlaying());
  // The room updates ahead of the player, so it sees the start, and puts the animation away, one
  // frame later.
  h.frame();
  EXPECT_FALSE(room.loading().enabled());
  EXPECT_FALSE(room.loading().isPlaying());
}

TEST_F(VideoPlayerControllerTest, StalledStreamIsStillPlayingAndHandsNothingOver) {
  test::ScriptedDecoder decoder;
  // The script reads this flag by reference, so the test can end the source midway. The flag is
  // tested before the frame number because the frame stands at 3 by then and would give Buffering
  // again.
  bool ended = false;
  decoder.scripts["Cartoon0"] = {.progress = [&](std::int64_t frame) {
    if (ended) return Progress::Ended;
    return frame >= 3 ? Progress::Buffering : Progress::Running;
  }};
  room.open({Cartoon::address(), Cartoon::clip(5)});
  room.waitForStart();
  h.step(2);
  auto& stream = room.player(0);
  EXPECT_TRUE(stream.isPlaying());
  // Two seconds are far more than three frames, so the picture has stood still for most of them
  // while isPlaying() stays true. That is what tells a stall from an end.
  EXPECT_EQ(stream.frame(), 3);
  EXPECT_FALSE(h.logged("Hello"));
  EXPECT_TRUE(stream.enabled());
  EXPECT_FALSE(room.player(1).enabled());

  // The source reports its end: now the packaged successor follows.
  ended = true;
  h.frames(2);  // the player ends in its update, the room sees it the next frame
  EXPECT_EQ(h.countLogged("Hello"), 1);
  EXPECT_TRUE(room.player(1).enabled());
}

TEST_F(VideoPlayerControllerTest, SoundRunsOnlyForTheShownPlayingCartoon) {
  test::ScriptedDecoder decoder;
  auto& c = room.open({Cartoon::clip(5), Cartoon::clip(5)});
  room.waitForStart();
  // The decoder keeps a list of sound switches per cartoon, and back() is the latest. Cartoon 1
  // has started but is disabled, so its list is empty, and back() must not be called on it yet.
  EXPECT_EQ(decoder.sound["Cartoon0"].back(), true);
  EXPECT_TRUE(decoder.sound["Cartoon1"].empty());
  c.ChangeVideo(1);
  h.frame();
  EXPECT_EQ(decoder.sound["Cartoon0"].back(), false);
  EXPECT_EQ(decoder.sound["Cartoon1"].back(), true);
  // Pause and play switch the sound within the call itself: no frame is run before the checks.
  room.player(1).pause();
  EXPECT_EQ(decoder.sound["Cartoon1"].back(), false);
  room.player(1).play();
  EXPECT_EQ(decoder.sound["Cartoon1"].back(), true);
}

TEST_F(VideoPlayerControllerTest, PauseVideosStopsAndRewindsEveryPlayingPlayer) {
  auto& c = room.open({Cartoon::clip(5), Cartoon::clip(5), Cartoon::clip(5)});
  room.waitForStart();
  h.step(1);
  // Player 2 is already stopped when the pause comes, yet lastPaused() is 2, so the value is not
  // the index of the last player that was still playing.
  room.player(2).stop();
  c.PauseVideos();
  EXPECT_EQ(c.lastPaused(), 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(room.player(i).isPlaying()) << i;
    EXPECT_EQ(room.player(i).time(), 0) << i;
    // Frame -1 with time 0 is the stopped state. A player that was merely held would keep its
    // frame and time.
    EXPECT_EQ(room.player(i).frame(), -1) << i;
  }
}

TEST_F(VideoPlayerControllerTest, ResumeVideosWithAnIndexPlaysThatPlayerFromItsStart) {
  auto& c = room.open({Cartoon::clip(5), Cartoon::clip(5)});
  room.waitForStart();
  h.step(1);
  c.PauseVideos();
  // Player 1 is disabled, yet an explicit index plays it and leaves it holding frame 0. The call
  // without an index passes disabled players over.
  c.callOperation("ResumeVideos", engine::Arg(1));
  EXPECT_TRUE(room.player(1).isPlaying());
  EXPECT_FALSE(room.player(0).isPlaying());
  EXPECT_EQ(room.player(1).frame(), 0);
  EXPECT_FALSE(c.videoFlag());
}

TEST_F(VideoPlayerControllerTest, ResumeVideosOutOfRangeHasNoEffect) {
  auto& c = room.open({Cartoon::clip(5), Cartoon::clip(5)});
  room.waitForStart();
  c.PauseVideos();
  h.clearLogs();
  // With two players, 2 is the first index past the end. The smallest int is written as a
  // difference because 2147483648 does not fit an int literal.
  for (int value : {-1, 2, 99, -2147483647 - 1}) {
    c.ResumeVideos(value);
    h.frame();
  }
  EXPECT_FALSE(room.player(0).isPlaying());
  EXPECT_FALSE(room.player(1).isPlaying());
  EXPECT_TRUE(h.logs().empty());
}

TEST_F(VideoPlayerControllerTest, ResumeVideosWithoutIndexPlaysOnlyActiveEnabledPlayers) {
  auto& c = room.open({Cartoon::clip(5), Cartoon::clip(5), Cartoon::clip(5)});
  room.waitForStart();
  h.step(1);
  c.PauseVideos();
  // Player 2 is enabled on an inactive object and player 1 is disabled on an active one, so each
  // condition is tested on its own.
  h->find("Cartoon2")->setActive(false);
  room.player(2).setEnabled(true);
  c.callOperation("ResumeVideos", engine::Arg());
  EXPECT_TRUE(room.player(0).isPlaying());
  EXPECT_EQ(room.player(0).frame(), 0);
  EXPECT_FALSE(room.player(1).isPlaying());  // disabled
  EXPECT_FALSE(room.player(2).isPlaying());  // inactive
}

TEST_F(VideoPlayerControllerTest, HoldVideosKeepsThePictureAndTheTimeAndPlayGoesOnFromThere) {
  auto& c = room.open({Cartoon::clip(20), Cartoon::clip(20)});
  room.waitForStart();
  h.step(7);
  double at = room.player(0).time();
  std::int64_t frame = room.player(0).frame();
  // Without a time well away from zero, the checks below could not tell a hold from a rewind.
  ASSERT_GT(at, 6.0);
  c.callOperation("HoldVideos", engine::Arg());
  h.step(3);
  EXPECT_FALSE(room.player(0).isPlaying());
  EXPECT_DOUBLE_EQ(room.player(0).time(), at);
  EXPECT_EQ(room.player(0).frame(), frame);
  // Held is not ended: the next cartoon does not take over.
  EXPECT_FALSE(h.logged("Hello"));
  EXPECT_TRUE(room.player(0).enabled());
  EXPECT_FALSE(room.player(1).enabled());
  c.callOperation("ResumeVideos", engine::Arg());
  h.step(1);
  EXPECT_TRUE(room.player(0).isPlaying());
  // The tolerance of 0.05 s is three frames at 60 frames a second.
  EXPECT_NEAR(room.player(0).time(), at + 1, 0.05);
}

TEST_F(VideoPlayerControllerTest, ANetworkCartoonThatCannotOpenShowsThePanelNotASpinner) {
  struct Case {
    const char* name;
    test::ScriptedDecoder::Script script;
    double within;  // seconds after the choice
  };
  const Case cases[] = {
      {"refused", {.openingPolls = 20, .length = 0, .progress = {}, .fails = true, .opensNever = false}, 1.0},
      {"never answers", {.openingPolls = 0, .length = 0, .progress = {}, .fails = false, .opensNever = true}, 8.5},
  };
  for (const Case& k : cases) {
    harness::Harness rh;
    test::CartoonRoom r{rh};
    test::ScriptedDecoder decoder;
    // The script is in place before the room opens, so the first opening of cartoon 2 follows it
    // and no stop and replay is needed.
    decoder.scripts["Cartoon2"] = k.script;
    auto& c = r.open(twelveCartoons());
    r.waitForStart();
    // The network is up; the address is what cannot be reached.
    c.ChangeVideo(2);
    rh.frame();
    EXPECT_TRUE(r.loading().isPlaying()) << k.name;
    EXPECT_FALSE(r.panelShown()) << k.name;
    int frames = 0;
    // The limit of 1200 frames, 20 s at 60 a second, ends the loop if the panel does not come, so
    // the checks below fail instead of the test hanging.
    while (!r.panelShown() && frames < 60 * 20) {
      rh.frame();
      ++frames;
    }
    // A limit of 8.5 s allows 510 frames, counted after the single frame run above.
    EXPECT_LE(frames / 60.0, k.within) << k.name;
    EXPECT_TRUE(r.panelShown()) << k.name;
    EXPECT_FALSE(r.loading().isPlaying()) << k.name;
    EXPECT_FALSE(r.loading().enabled()) << k.name;
    rh.step(2);
    EXPECT_TRUE(r.panelShown()) << k.name << ": the panel stays while the cartoon is chosen";
    // A packaged cartoon chosen next plays without the panel.
    c.ChangeVideo(0);
    rh.frame();
    EXPECT_FALSE(r.panelShown()) << k.name;
  }
}

}  // namespace
}  // namespace daily
