#pragma once
// The grown-ups' side of the window, over the game and its overlays: a small
// corner button that opens the settings through the gate; the settings panel
// (three volumes, mute, full screen, the play-time limit, calm mode, colour
// help, where the data folder is, the children's progress page, and "start
// over" for every child with a second confirmation); the calm "time to
// rest" screen once the play-time limit has run out, which only the gate
// lifts; and in kiosk mode the gate before quitting.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/gate_lock.h"
#include "engine/storage/assets.h"
#include "engine/core/math.h"
#include "platform/painter.h"
#include "screens/gate_keypad.h"
#include "screens/grown_up_settings.h"
#include "screens/overlays.h"
#include "screens/progress_screen.h"

namespace screens {


class GrownUpPanel {
 public:
  // `effective` is the stored set with this run's flags over it; `settings`
  // (may be null) receives what the grown-up changes.
  // `lockOut`: the program run's gate lock-out, shared with the scenes' gates.
  GrownUpPanel(GrownUpSettings* settings, GrownUpValues effective, bool kiosk, std::filesystem::path dataFolder,
               unsigned seed, std::shared_ptr<app::GateLockOut> lockOut = nullptr);

  // The play clock and the layout; the play-time limit counts real time from
  // the start or from the last lifted rest.
  void update(int screenWidth, int screenHeight, double now);
  void draw(platform::Painter& painter, engine::Assets& assets, double now) const;
  // True when the panel took the event. The gear opens the gate only when
  // held for kGearHold seconds; a tap on it reaches the game as any tap.
  bool pointer(PointerPhase phase, engine::Vec2 screen, double now);
  static constexpr double kGearHold = 2.0;
  // Where the gear is, in screen pixels: the top right corner, which no
  // scene puts a button in.
  engine::Rect gearRect() const { return corner_; }
  // How far a held press on the gear has come, 0 to 1 (0 when none).
  float gearProgress(double now) const;
  // Something of the panel covers the game.
  bool modal() const { return screen_ != Screen::None; }
  bool resting() const { return screen_ == Screen::Rest || purpose_ == Purpose::EndRest; }

  // The window's close: in kiosk mode it asks the gate first. True when the
  // program may end now.
  bool quitRequested();
  bool quitConfirmed() const { return quitConfirmed_; }

  const GrownUpValues& values() const { return values_; }
  // True once after a change of the values.
  bool takeChanged();
  // True once after "start over" was confirmed.
  bool takeStartOver();

  // Makes the progress page when the grown-up opens it; without one the
  // settings show no "Progress" button.
  using ProgressOpener = std::function<std::unique_ptr<ProgressScreen>()>;
  void setProgressOpener(ProgressOpener open) { openProgress_ = std::move(open); }
  // The progress page while it is open, else nullptr.
  ProgressScreen* progress() const { return progress_.get(); }
  engine::Rect progressButton() const { return openProgress_ ? progressButton_ : engine::Rect{}; }

  enum class Screen { None, Gate, Settings, ConfirmStartOver, Rest, Progress };
  Screen screen() const { return screen_; }
  std::string gateQuestion(double now) const { return lock_.question(now); }

  // The settings rows, for drawing and taps: Voices, Music, Effects, Mute,
  // Full screen, Play time, Calm mode, Colour help.
  struct Row {
    std::string label;
    std::string value;
    engine::Rect minus, plus, toggle;  // empty where the row has none
  };
  std::vector<Row> rows() const;

 private:
  enum class Purpose { None, OpenSettings, EndRest, Quit };
  void openGate(Purpose purpose);
  void passed();
  void change(std::size_t row, int step);
  void tapSettings(engine::Vec2 from, engine::Vec2 to);

  GrownUpSettings* settings_;
  GrownUpValues values_;
  bool kiosk_;
  std::filesystem::path dataFolder_;
  app::GateLock lock_;
  GateKeypad keypad_;
  Screen screen_ = Screen::None;
  Purpose purpose_ = Purpose::None;
  float scale_ = 1;
  int width_ = 1280, height_ = 720;
  engine::Rect corner_, panel_, done_, startOver_, confirmYes_, confirmNo_, progressButton_;
  ProgressOpener openProgress_;
  std::unique_ptr<ProgressScreen> progress_;
  std::optional<double> playSince_;
  std::optional<engine::Vec2> pressedAt_;
  std::optional<double> gearHeldSince_;
  bool pressTaken_ = false;
  bool changed_ = false;
  bool startOverConfirmed_ = false;
  bool quitConfirmed_ = false;
};

}  // namespace screens
