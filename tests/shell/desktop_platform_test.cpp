// The desktop platform on SDL's dummy video driver: the window's drawing area
// and letterbox, the game's full-screen requests against the user's choice,
// the main loop, and the video decoder installed for as long as it lives.
#include <gtest/gtest.h>


#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/video/video_player.h"
#include "harness/harness.h"
#include "platform/services.h"
#include "shell/desktop_platform.h"
#include "launch/options.h"
#include "shell_fixture.h"

namespace {

class DesktopPlatformTest : public testing::Test {
 protected:
  void SetUp() override {
    // Only for these tests: programs other tests start inherit the environment.
    if (const char* was = std::getenv("SDL_VIDEODRIVER")) driverBefore_ = was;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    shelltest::installRecordingServices(h_.dataFolder());
    options_.mute = true;
    options_.width = 1280;
    options_.height = 900;
    options_.settings.dataFolder = h_.dataFolder();
  }

  void TearDown() override {
    if (driverBefore_)
      setenv("SDL_VIDEODRIVER", driverBefore_->c_str(), 1);
    else
      unsetenv("SDL_VIDEODRIVER");
  }

  harness::Harness h_{shelltest::bundledConfig()};
  launch::ProgramOptions options_;
  std::optional<std::string> driverBefore_;
};

TEST_F(DesktopPlatformTest, TheWindowsDrawingAreaIsTheAskedSizeAndTheGameSitsInItsLetterbox) {
  shell::DesktopPlatform desktop(options_, h_.dataFolder() / "log.txt");
  ASSERT_TRUE(desktop.opened());

  const platform::ScreenSize size = desktop.screenSize();
  const screens::Letterbox box = desktop.letterbox(16.f / 9);

  EXPECT_EQ(size.width, 1280);
  EXPECT_EQ(size.height, 900);
  // 1280 wide at 16:9 is 720 high, centred in 900 with bars of 90.
  EXPECT_EQ(box.x, 0);
  EXPECT_EQ(box.y, 90);
  EXPECT_EQ(box.width, 1280);
  EXPECT_EQ(box.height, 720);
  EXPECT_EQ(desktop.storageFolder(), h_.dataFolder());
}

TEST_F(DesktopPlatformTest, TheGamesFullScreenRequestsReachTheWindowUntilTheUserChooses) {
  struct Case {
    bool userChoseAtStart;  // --fullscreen
    bool userToggles;       // F11 or the grown-ups' panel, before the game asks
    std::vector<bool> gameAsks;
    bool expected;
  };
  const Case cases[] = {
      {false, false, {true}, true},
      {false, false, {true, false}, false},
      {true, false, {true, false}, true},  // the user's full screen stays when the game asks for a window
      {true, true, {true}, false},         // the user's window stays when the game asks for full screen
      {false, true, {false, true, false}, true},
  };
  for (const Case& c : cases) {
    platform::services().display.setFullScreen(false);
    options_.fullscreen = c.userChoseAtStart;
    shell::DesktopPlatform desktop(options_, h_.dataFolder() / "log.txt");
    ASSERT_TRUE(desktop.opened());
    if (c.userToggles) desktop.setFullScreen(!desktop.fullScreen());

    std::string asked;
    for (bool on : c.gameAsks) {
      platform::services().display.setFullScreen(on);
      desktop.followDisplay();
      asked += on ? " full" : " window";
    }

    EXPECT_EQ(desktop.fullScreen(), c.expected)
        << "user at start " << c.userChoseAtStart << ", user toggles " << c.userToggles << ", game asks" << asked;
  }
}

TEST_F(DesktopPlatformTest, TheMainLoopRunsFramesUntilOneSaysStop) {
  shell::DesktopPlatform desktop(options_, h_.dataFolder() / "log.txt");
  ASSERT_TRUE(desktop.opened());
  int frames = 0;
  float seconds = -1;

  desktop.runFrames([&] {
    seconds = desktop.frameSeconds();
    return ++frames < 3;
  });

  EXPECT_EQ(frames, 3);
  EXPECT_GE(seconds, 0.f);
}

// A driven clock: whatever the real time between frames (here far less than
// the step), each one is the asked step of game time, so a test on a loaded
// machine sees the same game.
TEST_F(DesktopPlatformTest, AFixedFrameStepIsEveryFramesTimeWhateverTheRealTime) {
  options_.frameSeconds = 0.025f;
  shell::DesktopPlatform desktop(options_, h_.dataFolder() / "log.txt");
  ASSERT_TRUE(desktop.opened());
  std::vector<float> seconds;

  desktop.runFrames([&] {
    seconds.push_back(desktop.frameSeconds());
    return seconds.size() < 4;
  });

  ASSERT_EQ(seconds.size(), 4u);
  for (float s : seconds) EXPECT_FLOAT_EQ(s, 0.025f);
}

TEST_F(DesktopPlatformTest, TheVideoDecoderIsInstalledForAsLongAsThePlatformLives) {
  {
    shell::DesktopPlatform desktop(options_, h_.dataFolder() / "log.txt");

    EXPECT_EQ(engine::VideoPlayer::decoder(), &desktop.videoDecoder());
  }
  EXPECT_EQ(engine::VideoPlayer::decoder(), nullptr);
}

}  // namespace
