// The grown-ups' settings and panel: remembered across runs, flags over them
// for one run, the gate in front of the panel, the rest and quitting in kiosk mode.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "harness/harness.h"
#include "screens/grown_up_panel.h"
#include "screens/grown_up_settings.h"
#include "launch/options.h"

namespace {

using screens::GrownUpPanel;
using screens::GrownUpSettings;
using screens::GrownUpValues;
using screens::PointerPhase;

engine::Vec2 centre(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Drives a panel by hand on a clock that moves only when a test changes now_. Tests that need
// other values or kiosk mode assign a new panel_ and call frame() before they touch it.
class GrownUpPanelTest : public testing::Test {
 protected:
  // The settings and the panel both take folder_, so it must stay declared ahead of them. The
  // first frame gives the panel its screen size before any press.
  GrownUpPanelTest() : settings_(folder_), panel_(&settings_, settings_.stored(), false, folder_, 5) { frame(); }

  // The fixed 1280 x 720 is what the written-out tap positions below rest on, with (640, 360) as
  // the middle.
  void frame() { panel_.update(1280, 720, now_); }
  // Presses and lifts at one moment, then runs a frame so that the next tap meets the screen this
  // one led to. The result tells whether the panel kept the press from the game.
  bool tap(engine::Vec2 at) {
    bool down = panel_.pointer(PointerPhase::Down, at, now_);
    panel_.pointer(PointerPhase::Up, at, now_);
    frame();
    return down;
  }
  // Types the sum the gate shows, as a grown-up reads it, then OK.
  void answerGate(bool resting = false) {
    std::smatch m;
    const std::string q = panel_.gateQuestion(now_);
    // Reads the two numbers from the question, so the helper works for whatever sum the gate
    // picks: "12 + 7?" would give 19, typed as key 1 and then key 9.
    ASSERT_TRUE(std::regex_search(q, m, std::regex(R"((\d+) \+ (\d+)\?)"))) << q;
    // A second keypad laid out as the panel's own, only to learn where the keys are. The gate over
    // the rest has no close key and is centred at y = 300 instead of 360, so a wrong `resting`
    // would make the taps miss.
    screens::GateKeypad pad;
    pad.closable = !resting;
    pad.layOut({640, resting ? 300.f : 360.f}, 1);
    // The keys are indexed by their digit, which is why '0' is subtracted.
    for (char c : std::to_string(std::stoi(m[1]) + std::stoi(m[2]))) tap(centre(pad.keys[static_cast<std::size_t>(c - '0')]));
    tap(centre(pad.ok));
  }
  // Holds the gear for `seconds` in frames of a tenth; true when the press was taken from the game.
  bool holdGear(double seconds) {
    const engine::Rect g = panel_.gearRect();
    const engine::Vec2 at{g.x + g.width / 2, g.y + g.height / 2};
    bool down = panel_.pointer(PointerPhase::Down, at, now_);
    const double start = now_;
    // Rounded, since a product such as 1.8 * 10 need not be exactly 18 and a plain cast could lose
    // a frame.
    const int steps = static_cast<int>(std::lround(seconds * 10));
    for (int i = 1; i <= steps; ++i) {
      // Counted from the start each time; adding 0.1 over and over would gather rounding errors
      // and could end the hold just short of its limit.
      now_ = start + i / 10.0;
      frame();
      held_.push_back(panel_.gearProgress(now_));
    }
    panel_.pointer(PointerPhase::Up, at, now_);
    frame();
    return down;
  }
  // The ring's progress at each frame of a hold. It grows across calls of holdGear, so a test that
  // compares samples looks at one hold at a time.
  std::vector<float> held_;
  // The way through the gate for tests about the settings themselves. A failed ASSERT in here
  // leaves this helper, not the test that called it.
  void openSettings() {
    holdGear(GrownUpPanel::kGearHold);
    ASSERT_EQ(panel_.screen(), GrownUpPanel::Screen::Gate);
    answerGate();
    ASSERT_EQ(panel_.screen(), GrownUpPanel::Screen::Settings);
  }
  // The settings rows where the panel draws them (the order is in grown_up_panel.h).
  enum Row { Voices, Music, Effects, Mute, FullScreen, PlayTime, Calm, ColourHelp };
  // Asks the panel for its rows at the moment of the tap, so the tests need no coordinates for
  // them; at() throws if the row is not there.
  engine::Vec2 plusOf(Row row) { return centre(panel_.rows().at(row).plus); }
  engine::Vec2 minusOf(Row row) { return centre(panel_.rows().at(row).minus); }
  engine::Vec2 toggleOf(Row row) { return centre(panel_.rows().at(row).toggle); }

  std::filesystem::path folder_ = harness::makeTempFolder("playnest-grown-ups");
  GrownUpSettings settings_;
  GrownUpPanel panel_;
  double now_ = 0;
};

TEST(GrownUpSettings, EachSettingIsRememberedAcrossRunsAndClampedToItsRange) {
  auto folder = harness::makeTempFolder("playnest-grown-up-settings");
  GrownUpValues v;
  v.voicesPercent = 40;
  v.musicPercent = 130;
  v.effectsPercent = -5;
  v.mute = true;
  v.fullScreen = true;
  v.playMinutes = 30;
  v.calm = true;
  v.colourHelp = true;
  {
    // This object is gone before the next one is built, so the values checked below can only have
    // come through the folder.
    GrownUpSettings first(folder);
    EXPECT_EQ(first.stored().voicesPercent, 100) << "the bundled default";
    EXPECT_FALSE(first.stored().calm) << "calm mode is off by default";
    EXPECT_FALSE(first.stored().colourHelp);
    first.store(v);
  }

  GrownUpSettings next(folder);

  EXPECT_EQ(next.stored().voicesPercent, 40);
  // Stored as 130 and read back as 100; the -5 for the effects likewise comes back as 0.
  EXPECT_EQ(next.stored().musicPercent, 100);
  EXPECT_EQ(next.stored().effectsPercent, 0);
  EXPECT_TRUE(next.stored().mute);
  EXPECT_TRUE(next.stored().fullScreen);
  EXPECT_EQ(next.stored().playMinutes, 30);
  EXPECT_TRUE(next.stored().calm);
  EXPECT_TRUE(next.stored().colourHelp);
  EXPECT_TRUE(std::filesystem::exists(folder / GrownUpSettings::kFileName));
}

TEST(GrownUpSettings, ClipsFallIntoVoicesMusicAndEffects) {
  struct Case {
    const char* clip;
    screens::SoundKind kind;
  };
  const Case cases[] = {
      {"letter_A", screens::SoundKind::Voices}, {"praise_pair", screens::SoundKind::Voices},
      {"music_menu", screens::SoundKind::Music}, {"song_abc", screens::SoundKind::Music},
      {"fx_drop", screens::SoundKind::Effects},  {"piano_c4", screens::SoundKind::Effects},
  };
  // The table gives two clips for each kind, with different name beginnings, so one shared
  // beginning per kind would not be enough.
  for (const Case& c : cases) EXPECT_EQ(screens::soundKindOf(c.clip), c.kind) << c.clip;
  GrownUpValues v;
  v.musicPercent = 30;
  EXPECT_FLOAT_EQ(v.factor(screens::SoundKind::Music), 0.3f);
  EXPECT_FLOAT_EQ(v.factor(screens::SoundKind::Voices), 1.f);
  v.calm = true;
  // The stored 30 percent and the calm half multiply: 0.3 * 0.5 = 0.15. Effects stand at 100
  // percent and so give 0.5.
  EXPECT_FLOAT_EQ(v.factor(screens::SoundKind::Music), 0.15f) << "calm mode plays music at half its level";
  EXPECT_FLOAT_EQ(v.factor(screens::SoundKind::Effects), 0.5f) << "and effects at half theirs";
  EXPECT_FLOAT_EQ(v.factor(screens::SoundKind::Voices), 1.f) << "the voices still say what to do";
  // Mute wins over everything, even the voices that calm mode leaves at full level.
  v.mute = true;
  EXPECT_FLOAT_EQ(v.factor(screens::SoundKind::Voices), 0.f);
}

// What a flag turns on holds for the run over what is stored; what no flag
// names keeps its stored value.
TEST(GrownUpSettings, FlagsOverrideTheStoredValuesForOneRun) {
  GrownUpValues stored;
  stored.playMinutes = 30;
  stored.colourHelp = true;
  struct Case {
    std::vector<std::string> args;
    bool calm, colourHelp, fullScreen, mute;
    int playMinutes;
  };
  // Each row starts from the same stored values, 30 minutes and colour help on. A flag given
  // replaces its own value, so 0 minutes beats the stored 30, and --kiosk brings full screen with
  // it.
  const Case cases[] = {
      {{}, false, true, false, false, 30},
      {{"--calm"}, true, true, false, false, 30},
      {{"--colour-help"}, false, true, false, false, 30},
      {{"--play-minutes", "0"}, false, true, false, false, 0},
      {{"--kiosk"}, false, true, true, false, 30},
      {{"--fullscreen", "--mute", "--calm"}, true, true, true, true, 30},
  };
  for (const Case& c : cases) {
    // The lookup knows HOME alone, so the variables of the machine running the test cannot change
    // the result.
    const launch::ParsedOptions parsed = launch::parseProgramOptions(
        c.args, [](const char* name) -> const char* { return std::string(name) == "HOME" ? "/example/home" : nullptr; });
    // A refused flag ends the test here, before its half-read options are compared.
    ASSERT_EQ(parsed.error, "");

    const GrownUpValues v = launch::withFlags(stored, parsed.options);

    const std::string trace = testing::PrintToString(c.args);
    EXPECT_EQ(v.calm, c.calm) << trace;
    EXPECT_EQ(v.colourHelp, c.colourHelp) << trace;
    EXPECT_EQ(v.fullScreen, c.fullScreen) << trace;
    EXPECT_EQ(v.mute, c.mute) << trace;
    EXPECT_EQ(v.playMinutes, c.playMinutes) << trace;
  }
}

TEST_F(GrownUpPanelTest, TheCornerButtonOpensTheSettingsOnlyThroughTheGate) {
  const bool taken = holdGear(GrownUpPanel::kGearHold);
  const auto afterCorner = panel_.screen();
  screens::GateKeypad pad;
  pad.layOut({640, 360}, 1);
  // The close key leads back to the game without an answer, and openSettings at the end shows that
  // the gate can be opened again afterwards.
  tap(centre(pad.close));
  const auto afterClose = panel_.screen();

  EXPECT_FALSE(taken) << "a press on the gear still reaches the game";
  EXPECT_EQ(afterCorner, GrownUpPanel::Screen::Gate);
  EXPECT_EQ(afterClose, GrownUpPanel::Screen::None);
  EXPECT_FALSE(tap({640, 360})) << "with the panel closed the game has its touches";
  openSettings();
}

// A child's tap, or a press let go too soon or slid off, does not open the
// gate; two seconds held do, while a ring fills.
TEST_F(GrownUpPanelTest, TheGearOpensOnlyWhenHeldForTwoSeconds) {
  const engine::Rect g = panel_.gearRect();
  // Down and up fall on the same moment, a hold of zero seconds.
  EXPECT_FALSE(tap({g.x + g.width / 2, g.y + g.height / 2}));
  EXPECT_EQ(panel_.screen(), GrownUpPanel::Screen::None) << "a tap";
  holdGear(1.8);
  EXPECT_EQ(panel_.screen(), GrownUpPanel::Screen::None) << "let go after 1.8 s";
  EXPECT_EQ(panel_.gearProgress(now_), 0.f) << "the ring empties when let go";
  for (std::size_t i = 1; i < held_.size(); ++i) EXPECT_GT(held_[i], held_[i - 1]) << "the ring fills while held";
  // 1.8 of the 2 seconds is 0.9 of the ring, the last sample before the release.
  EXPECT_NEAR(held_.back(), 0.9f, 0.02f);

  // Slid off the gear halfway: the hold ends there.
  panel_.pointer(PointerPhase::Down, {g.x + 5, g.y + 5}, now_);
  // One second on the gear and 1.5 off it make 2.5 in all, more than the hold needs, so only the
  // slide can keep the gate shut.
  now_ += 1.0;
  frame();
  panel_.pointer(PointerPhase::Move, {g.x - 200, g.y - 200}, now_);
  now_ += 1.5;
  frame();
  panel_.pointer(PointerPhase::Up, {g.x - 200, g.y - 200}, now_);
  EXPECT_EQ(panel_.screen(), GrownUpPanel::Screen::None) << "slid off";

  held_.clear();
  holdGear(GrownUpPanel::kGearHold);
  EXPECT_EQ(panel_.screen(), GrownUpPanel::Screen::Gate);
}

TEST_F(GrownUpPanelTest, AChangedVolumeIsStoredAndReadByTheNextRun) {
  openSettings();

  // Two taps on the minus take the default 100 to 80, ten percent each.
  tap(minusOf(Voices));
  tap(minusOf(Voices));
  tap(toggleOf(FullScreen));
  tap(plusOf(PlayTime));
  tap(toggleOf(Calm));
  // An odd number of taps from off ends on, and passes through both directions of the switch.
  tap(toggleOf(ColourHelp));
  tap(toggleOf(ColourHelp));
  tap(toggleOf(ColourHelp));

  EXPECT_EQ(panel_.values().voicesPercent, 80);
  EXPECT_TRUE(panel_.takeChanged());
  // A fresh object reads the folder while the panel is still open, so the changes must be stored
  // as they are made and not at closing.
  GrownUpSettings next(folder_);
  EXPECT_EQ(next.stored().voicesPercent, 80);
  EXPECT_TRUE(next.stored().fullScreen);
  EXPECT_EQ(next.stored().playMinutes, 10);
  EXPECT_TRUE(panel_.values().calm);
  EXPECT_TRUE(next.stored().calm);
  EXPECT_TRUE(next.stored().colourHelp) << "switched on, off and on again";
}

TEST_F(GrownUpPanelTest, AValueAFlagSetIsNotStoredByAnotherChange) {
  GrownUpValues effective = settings_.stored();
  // Only the panel's copy is muted; settings_ still holds the stored value, as it does when a flag
  // is given.
  effective.mute = true;  // --mute for this run
  panel_ = GrownUpPanel(&settings_, effective, false, folder_, 5);
  frame();
  openSettings();

  // Changing some other setting is what sets off a store. Were the panel to write all its
  // effective values, the mute would go into the file with them.
  tap(plusOf(Music));

  EXPECT_TRUE(panel_.values().mute);
  EXPECT_FALSE(GrownUpSettings(folder_).stored().mute);
}

TEST_F(GrownUpPanelTest, StartOverWantsASecondConfirmation) {
  openSettings();
  // The "start over" button, at (330, 99), worked out from the middle of the screen. These sums
  // repeat the panel's layout and must change along with it.
  tap({640 - 450 + 30 + 110, 360 - 320 + 24 + 35});
  ASSERT_EQ(panel_.screen(), GrownUpPanel::Screen::ConfirmStartOver);
  // The button that keeps everything, at (820, 280); the one that confirms is tapped below at
  // (460, 280).
  tap({640 + 30 + 150, 360 - 120 + 40});
  const auto afterKeep = panel_.screen();
  // Read before the second attempt, so a request wrongly left by the keep button is not mistaken
  // for the confirmed one.
  const bool startedAfterKeep = panel_.takeStartOver();
  tap({640 - 450 + 30 + 110, 360 - 320 + 24 + 35});
  tap({640 - 330 + 150, 360 - 120 + 40});

  EXPECT_EQ(afterKeep, GrownUpPanel::Screen::Settings);
  EXPECT_FALSE(startedAfterKeep);
  EXPECT_TRUE(panel_.takeStartOver());
  // Taking the request also clears it, so the game starts over a single time for one confirmation.
  EXPECT_FALSE(panel_.takeStartOver()) << "once";
}

TEST_F(GrownUpPanelTest, AfterThePlayTimeTheRestScreenStaysUntilTheGateIsPassed) {
  GrownUpValues v = settings_.stored();
  v.playMinutes = 1;
  panel_ = GrownUpPanel(&settings_, v, false, folder_, 5);
  frame();

  // One second short of the single minute; at 60 the rest must begin.
  now_ = 59;
  frame();
  const bool restBefore = panel_.modal();
  now_ = 60;
  frame();
  const auto atLimit = panel_.screen();
  for (engine::Vec2 at : {engine::Vec2{100, 100}, engine::Vec2{1247, 687}, engine::Vec2{640, 360}}) tap(at);
  const auto afterTaps = panel_.screen();
  tap({640, 720 * 0.25f + 40});  // "Grown-ups"
  const auto afterGrownUps = panel_.screen();
  // Laid out with a close key where the rest's gate has none, to tap exactly the spot at which an
  // ordinary gate would let go.
  screens::GateKeypad closable;
  closable.layOut({640, 300}, 1);
  tap(centre(closable.close));
  const auto afterCloseTap = panel_.screen();
  // The clock still stands at 60, as taps do not move it, so the next minute runs to 120: at 100
  // the game is still on, and at 121 the rest is back.
  answerGate(true);
  const bool restingAfterGate = panel_.resting();
  now_ = 100;
  frame();
  const bool restAgainSoon = panel_.modal();
  now_ = 121;
  frame();

  EXPECT_FALSE(restBefore);
  EXPECT_EQ(atLimit, GrownUpPanel::Screen::Rest);
  EXPECT_EQ(afterTaps, GrownUpPanel::Screen::Rest) << "taps of a child do not lift it";
  EXPECT_EQ(afterGrownUps, GrownUpPanel::Screen::Gate);
  EXPECT_EQ(afterCloseTap, GrownUpPanel::Screen::Gate) << "the rest's gate has no way out but the answer";
  EXPECT_FALSE(restingAfterGate);
  EXPECT_FALSE(restAgainSoon);
  EXPECT_EQ(panel_.screen(), GrownUpPanel::Screen::Rest) << "a fresh minute from the lifted rest";
}

TEST_F(GrownUpPanelTest, KioskModeRefusesQuittingWithoutTheGate) {
  // Differs from panel_ only in the kiosk argument, so the different answers to quitting come from
  // that alone.
  GrownUpPanel ordinary(&settings_, settings_.stored(), false, folder_, 5);
  panel_ = GrownUpPanel(&settings_, settings_.stored(), true, folder_, 5);
  frame();

  const bool ordinaryQuits = ordinary.quitRequested();
  // In kiosk mode the request is answered with false and brings up the gate; the real permission
  // comes later through quitConfirmed().
  const bool kioskQuitsAtOnce = panel_.quitRequested();
  frame();
  const auto shown = panel_.screen();
  screens::GateKeypad pad;
  pad.layOut({640, 360}, 1);
  // Closing the gate gives up the request, so a new one is needed before the answer can count.
  tap(centre(pad.close));
  const bool quitAfterClose = panel_.quitConfirmed();
  panel_.quitRequested();
  frame();
  // This time the sum is answered, and only then does quitConfirmed() turn true.
  answerGate();

  EXPECT_TRUE(ordinaryQuits);
  EXPECT_FALSE(kioskQuitsAtOnce);
  EXPECT_EQ(shown, GrownUpPanel::Screen::Gate);
  EXPECT_FALSE(quitAfterClose);
  EXPECT_TRUE(panel_.quitConfirmed());
}

}  // namespace
