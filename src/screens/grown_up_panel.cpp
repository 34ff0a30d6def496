/*
 * Runs the grown-ups' overlay as a small state machine: screen_ says what is drawn and what a tap
 * may do, purpose_ what a passed gate leads to. update() lays out the rectangles and times both
 * the gear hold and the play limit; draw() and pointer() rely on that layout, so it has to run
 * first. A held gear, the rest button or a quit in kiosk mode opens the gate, and passed() moves
 * on from there. Changed settings, a confirmed start-over and a confirmed quit are kept as flags
 * for the owner to ask about.
 */
#include "screens/grown_up_panel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "platform/painter.h"
#include "screens/palette.h"
#include "screens/panel_controls.h"

namespace screens {

namespace {

using engine::Color;
using engine::Rect;
using engine::TextAlignment;
using namespace palette;

constexpr Color kNight{0.16f, 0.20f, 0.36f, 1};
constexpr Color kMoon{1, 0.93f, 0.70f, 1};

constexpr int kVolumeStep = 10;
constexpr int kMinutesStep = 10;
// The settings rows, from the panel's top, in panel units.
constexpr float kRowTop = 130, kRowStep = 54, kRowHeight = 48;

// Mute, full screen, calm mode and colour help switch; the others step.
bool isToggle(std::size_t row) { return row == 3 || row == 4 || row == 6 || row == 7; }

std::string onOff(bool v) { return v ? "on" : "off"; }

}  // namespace

// The effective values are what this run uses and shows. settings may be null: changes then live
// in this object and are not stored.
GrownUpPanel::GrownUpPanel(GrownUpSettings* settings, GrownUpValues effective, bool kiosk,
                           std::filesystem::path dataFolder, unsigned seed, std::shared_ptr<app::GateLockOut> lockOut)
    : settings_(settings),
      values_(effective),
      kiosk_(kiosk),
      dataFolder_(std::move(dataFolder)),
      lock_(seed, std::move(lockOut)) {}

void GrownUpPanel::update(int w, int h, double now) {
  width_ = w;
  height_ = h;
  // Sizes are in units of a 720-pixel-high screen, and y grows upward. The layout is redone at
  // each update, so a resized window needs no further step.
  const float s = static_cast<float>(h) / 720.f, fw = static_cast<float>(w), fh = static_cast<float>(h);
  scale_ = s;
  // Small and in the corner no scene puts a button in: the top right, above everything.
  corner_ = {fw - 44 * s, fh - 44 * s, 42 * s, 42 * s};
  panel_ = {fw / 2 - 450 * s, fh / 2 - 320 * s, 900 * s, 640 * s};
  done_ = {panel_.x + panel_.width - 220 * s, panel_.y + 24 * s, 190 * s, 70 * s};
  startOver_ = {panel_.x + 30 * s, panel_.y + 24 * s, 220 * s, 70 * s};
  progressButton_ = {panel_.x + 270 * s, panel_.y + 24 * s, 220 * s, 70 * s};
  if (progress_) progress_->layOut(panel_, s);
  confirmYes_ = {fw / 2 - 330 * s, fh / 2 - 120 * s, 300 * s, 80 * s};
  confirmNo_ = {fw / 2 + 30 * s, fh / 2 - 120 * s, 300 * s, 80 * s};
  // Must be set before layOut(), which empties the close rectangle when closable is off. The gate
  // that ends a rest also sits 60 units lower: on a 720-high screen its top is then at 531 instead
  // of 591, clear of the "Time to rest" line that starts at 576.
  keypad_.closable = purpose_ != Purpose::EndRest;
  keypad_.layOut({fw / 2, fh / 2 - (purpose_ == Purpose::EndRest ? 60 * s : 0)}, s);

  // A microsecond's grace: clocks that add up frame times round.
  if (screen_ == Screen::None && gearHeldSince_ && now - *gearHeldSince_ >= kGearHold - 1e-6) {
    // Forgotten before the gate opens, or the old start time could open it again as soon as it is
    // closed.
    gearHeldSince_.reset();
    openGate(Purpose::OpenSettings);
  }
  // The count starts at the first update after a reset, so whoever resets playSince_ needs no
  // clock.
  if (!playSince_) playSince_ = now;
  // A limit of 0 means none; 30 minutes run out after 1800 seconds. The rest replaces whatever
  // screen is open, except the gate that ends it: without that exception a grown-up typing the
  // answer would be thrown back to the rest screen at the next update.
  if (values_.playMinutes > 0 && screen_ != Screen::Rest && purpose_ != Purpose::EndRest &&
      now - *playSince_ >= values_.playMinutes * 60.0) {
    engine::log("Time to rest: the play-time limit of " + std::to_string(values_.playMinutes) + " minutes has run out");
    screen_ = Screen::Rest;
  }
}

// The position in this list is the row's identity: isToggle() and the cases in change() use the
// same numbers, so a row added or moved here must be changed there too. draw() and tapSettings()
// both call this, which keeps the buttons seen and the buttons tapped the same. Controls a row
// does not have stay empty rectangles.
std::vector<GrownUpPanel::Row> GrownUpPanel::rows() const {
  const float s = scale_;
  std::vector<Row> out{
      {"Voices", std::to_string(values_.voicesPercent) + " %", {}, {}, {}},
      {"Music", std::to_string(values_.musicPercent) + " %", {}, {}, {}},
      {"Effects", std::to_string(values_.effectsPercent) + " %", {}, {}, {}},
      {"Mute", onOff(values_.mute), {}, {}, {}},
      {"Full screen", onOff(values_.fullScreen), {}, {}, {}},
      {"Play time", values_.playMinutes ? std::to_string(values_.playMinutes) + " min, then rest" : "no limit", {}, {},
       {}},
      {"Calm mode", onOff(values_.calm), {}, {}, {}},
      {"Colour help", onOff(values_.colourHelp), {}, {}, {}},
  };
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Row 7 begins 130 + 7 * 54 = 508 units below the panel's top, which is 132 above its bottom,
    // just over the data folder's line that ends at 130.
    const float y = panel_.y + panel_.height - (kRowTop + kRowStep * static_cast<float>(i)) * s;
    const float right = panel_.x + panel_.width - 40 * s;
    if (isToggle(i)) {
      out[i].toggle = {right - 190 * s, y, 190 * s, kRowHeight * s};
    } else {
      out[i].minus = {right - 190 * s, y, 80 * s, kRowHeight * s};
      out[i].plus = {right - 80 * s, y, 80 * s, kRowHeight * s};
    }
  }
  return out;
}

void GrownUpPanel::draw(platform::Painter& p, engine::Assets& assets, double now) const {
  const float s = scale_, w = static_cast<float>(width_), h = static_cast<float>(height_);
  if (screen_ == Screen::None) {
    p.rect(corner_, {kInk.r, kInk.g, kInk.b, 0.35f});
    p.label("\xE2\x9A\x99", 28 * s, corner_, TextAlignment::MiddleCenter, kCream);  // a gear
    // While held, a ring of dots fills around it, clockwise from the top.
    const float progress = gearProgress(now);
    if (progress > 0) {
      constexpr int kDots = 24;
      const engine::Vec2 centre{corner_.x + corner_.width / 2, corner_.y + corner_.height / 2};
      const float radius = corner_.width * 0.62f;
      for (int k = 0; k < kDots; ++k) {
        const float turn = 6.2831853f * static_cast<float>(k) / kDots;
        // Half the hold fills dots 0 to 11 of the 24. Sine for x and cosine for y start the ring
        // at the top and turn it clockwise.
        const bool filled = static_cast<float>(k) < progress * kDots;
        p.dot({centre.x + radius * std::sin(turn), centre.y + radius * std::cos(turn)}, 7 * s,
              filled ? kCream : engine::Color{kInk.r, kInk.g, kInk.b, 0.35f});
      }
    }
    return;
  }
  // The night also stays behind the gate that ends a rest; in that case the code goes on to draw
  // the keypad over it.
  if (screen_ == Screen::Rest || purpose_ == Purpose::EndRest) {
    p.rect({0, 0, w, h}, kNight);
    p.dot({w * 0.82f, h * 0.78f}, 150 * s, kMoon);
    // A second dot in the night's colour covers most of the first and leaves a crescent.
    p.dot({w * 0.85f, h * 0.81f}, 130 * s, kNight);
    p.label("Time to rest", 72 * s, {0, h * 0.80f, w, 100 * s}, TextAlignment::MiddleCenter, kCream);
    if (screen_ == Screen::Rest) {
      p.label("A grown-up can open more play time.", 32 * s, {0, h * 0.45f, w, 60 * s}, TextAlignment::MiddleCenter,
              kCream);
      button(p, {w / 2 - 150 * s, h * 0.25f, 300 * s, 80 * s}, kGrey, "Grown-ups", 36 * s);
      return;
    }
  } else {
    p.rect({0, 0, w, h}, {kInk.r, kInk.g, kInk.b, 0.7f});
  }
  if (screen_ == Screen::Gate) {
    keypad_.draw(p, assets, lock_, now, s);
    return;
  }
  if (screen_ == Screen::Progress && progress_) {
    progress_->draw(p, assets);
    return;
  }
  p.rect(panel_, kCream);
  if (screen_ == Screen::ConfirmStartOver) {
    p.label("Start over?", 56 * s, {panel_.x, panel_.y + panel_.height - 170 * s, panel_.width, 90 * s},
            TextAlignment::MiddleCenter, kInk);
    p.label("Every child's counts, levels, room and the play history\nin the data folder are deleted. The names stay.", 28 * s,
            {panel_.x, panel_.y + panel_.height - 330 * s, panel_.width, 120 * s}, TextAlignment::MiddleCenter, kInk);
    button(p, confirmYes_, kRed, "Yes, start over", 30 * s);
    button(p, confirmNo_, kGreen, "Keep everything", 30 * s);
    return;
  }
  p.label("For grown-ups", 40 * s, {panel_.x, panel_.y + panel_.height - 80 * s, panel_.width, 60 * s},
          TextAlignment::MiddleCenter, kInk);
  for (const Row& r : rows()) {
    // A toggle row has an empty minus, so the line's place is taken from the control the row does
    // have.
    const Rect line = r.toggle.width > 0 ? r.toggle : r.minus;
    p.label(r.label, 30 * s, {panel_.x + 40 * s, line.y, 260 * s, line.height}, TextAlignment::MiddleLeft, kInk);
    p.label(r.value, 30 * s, {panel_.x + 300 * s, line.y, 330 * s, line.height}, TextAlignment::MiddleLeft, kInk);
    button(p, r.minus, kGrey, "-", 40 * s);
    button(p, r.plus, kGrey, "+", 40 * s);
    // The caption is read back from the value's text, so it depends on onOff() giving exactly
    // "on".
    button(p, r.toggle, kGrey, r.value == "on" ? "turn off" : "turn on", 28 * s);
  }
  p.label("Data folder: " + dataFolder_.string(), 22 * s, {panel_.x + 40 * s, panel_.y + 98 * s, panel_.width - 80 * s, 32 * s},
          TextAlignment::MiddleLeft, kInk);
  button(p, startOver_, kRed, "Start over", 30 * s);
  button(p, progressButton(), kGold, "Progress", 30 * s);
  button(p, done_, kGreen, "Done", 34 * s);
}

// Starts with a new question whenever a gate opens. The purpose is kept until passed() uses it or
// the close button drops it.
void GrownUpPanel::openGate(Purpose purpose) {
  purpose_ = purpose;
  lock_.newQuestion();
  screen_ = Screen::Gate;
  keypad_.closable = purpose != Purpose::EndRest;
}

void GrownUpPanel::passed() {
  // The purpose is copied and both states cleared first, so a case sets just what differs: ending
  // a rest or confirming a quit goes straight back to the game.
  const Purpose p = purpose_;
  purpose_ = Purpose::None;
  screen_ = Screen::None;
  switch (p) {
    case Purpose::OpenSettings:
      screen_ = Screen::Settings;
      break;
    case Purpose::EndRest:
      playSince_.reset();  // a fresh stretch of play time from the next update
      break;
    case Purpose::Quit:
      // Remembered rather than acted on: the next quitRequested() sees it and agrees.
      quitConfirmed_ = true;
      break;
    case Purpose::None:
      break;
  }
}

// Keeps two sets apart. If a flag set music to 0 for this run while 70 is stored, a tap on Voices
// changes voices in both sets and writes the stored 70 back for music. Writing values_ instead
// would make the flag permanent.
void GrownUpPanel::change(std::size_t row, int step) {
  // The one value the grown-up changed is stored; values this run's flags set stay unstored.
  GrownUpValues stored = settings_ ? settings_->stored() : values_;
  auto bump = [&](int GrownUpValues::*m, int by, int high) {
    // The clamp ends the steps at the limits: 95 and a plus give 100, 0 and a minus stay 0.
    values_.*m = std::clamp(values_.*m + step * by, 0, high);
    stored.*m = values_.*m;
  };
  auto flip = [&](bool GrownUpValues::*m) {
    values_.*m = !(values_.*m);
    stored.*m = values_.*m;
  };
  switch (row) {
    case 0: bump(&GrownUpValues::voicesPercent, kVolumeStep, 100); break;
    case 1: bump(&GrownUpValues::musicPercent, kVolumeStep, 100); break;
    case 2: bump(&GrownUpValues::effectsPercent, kVolumeStep, 100); break;
    case 3: flip(&GrownUpValues::mute); break;
    case 4: flip(&GrownUpValues::fullScreen); break;
    case 5:
      bump(&GrownUpValues::playMinutes, kMinutesStep, GrownUpSettings::kMaxPlayMinutes);
      // A new limit counts from now; otherwise lowering it could bring on the rest at once.
      playSince_.reset();
      break;
    case 6: flip(&GrownUpValues::calm); break;
    case 7: flip(&GrownUpValues::colourHelp); break;
    // An unknown row leaves before anything is stored or marked as changed.
    default: return;
  }
  if (settings_) settings_->store(stored);
  changed_ = true;
}

void GrownUpPanel::tapSettings(engine::Vec2 from, engine::Vec2 to) {
  if (tappedOn(done_, from, to)) {
    screen_ = Screen::None;
    return;
  }
  if (tappedOn(startOver_, from, to)) {
    screen_ = Screen::ConfirmStartOver;
    return;
  }
  if (tappedOn(progressButton(), from, to)) {
    progress_ = openProgress_();
    // No page could be opened, so the settings stay on screen.
    if (!progress_) return;
    // Laid out here as well, so the page can be drawn or tapped before the next update.
    progress_->layOut(panel_, scale_);
    screen_ = Screen::Progress;
    return;
  }
  const std::vector<Row> all = rows();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (tappedOn(all[i].minus, from, to)) change(i, -1);
    // A toggle goes in as a plus; flip ignores the step.
    if (tappedOn(all[i].plus, from, to) || tappedOn(all[i].toggle, from, to)) change(i, +1);
  }
}

// Gives the share of the hold that is done, from 0 to 1, for the ring: half of kGearHold gives
// 0.5.
float GrownUpPanel::gearProgress(double now) const {
  if (!gearHeldSince_) return 0;
  return static_cast<float>(std::clamp((now - *gearHeldSince_) / kGearHold, 0.0, 1.0));
}

// Returns whether the panel takes the event, so the caller can keep it from the game. That is
// settled at the press and holds until the release, whatever opens or closes in between.
bool GrownUpPanel::pointer(PointerPhase phase, engine::Vec2 at, double now) {
  // The gear is held, not tapped: the press also reaches the game, and a
  // finger that slides off or lifts early ends the hold.
  if (!modal()) {
    if (phase == PointerPhase::Down && corner_.contains(at)) gearHeldSince_ = now;
    if (phase == PointerPhase::Up || !corner_.contains(at)) gearHeldSince_.reset();
  }
  if (phase == PointerPhase::Down) {
    pressedAt_ = at;
    // A gate that opens under the finger holding the gear does not claim that press: its release
    // returns false, presses no key, and the game gets the end of the press it saw begin.
    pressTaken_ = modal();
    return pressTaken_;
  }
  if (phase == PointerPhase::Move) return pressTaken_;
  const bool taken = pressTaken_;
  pressTaken_ = false;
  if (!taken || !pressedAt_) return taken;
  // Taps act on release and are given both ends, so a finger that slid from one button to another
  // presses neither.
  const engine::Vec2 from = *pressedAt_;
  pressedAt_.reset();
  switch (screen_) {
    case Screen::None:
      break;
    case Screen::Rest: {
      const float s = scale_, w = static_cast<float>(width_), h = static_cast<float>(height_);
      // The same rectangle that draw() uses for the "Grown-ups" button; the two must be changed
      // together.
      if (tappedOn({w / 2 - 150 * s, h * 0.25f, 300 * s, 80 * s}, from, at)) openGate(Purpose::EndRest);
      break;
    }
    case Screen::Gate:
      switch (keypad_.tap(lock_, from, at, now)) {
        case GateKeypad::Press::Passed: passed(); break;
        case GateKeypad::Press::Closed:
          purpose_ = Purpose::None;
          screen_ = Screen::None;
          break;
        default: break;
      }
      break;
    case Screen::Settings:
      tapSettings(from, at);
      break;
    case Screen::Progress:
      // A true from tap() means the page is done. It is let go before the settings return, and the
      // next visit opens a new one.
      if (!progress_ || progress_->tap(from, at)) {
        progress_.reset();
        screen_ = Screen::Settings;
      }
      break;
    case Screen::ConfirmStartOver:
      if (tappedOn(confirmYes_, from, at)) {
        // Only a flag is set; the deleting is left to whoever calls takeStartOver().
        startOverConfirmed_ = true;
        screen_ = Screen::None;
      } else if (tappedOn(confirmNo_, from, at)) {
        screen_ = Screen::Settings;
      }
      break;
  }
  return true;
}

// Outside kiosk mode quitting is granted at once. In kiosk mode the first request opens the gate
// and is refused, and further requests while that gate waits do not replace its question. Once it
// is passed, the next request is granted.
bool GrownUpPanel::quitRequested() {
  if (!kiosk_ || quitConfirmed_) return true;
  if (purpose_ != Purpose::Quit) openGate(Purpose::Quit);
  return false;
}

// Reading clears the flag, so one change is reported once, even if several were made since the
// last call.
bool GrownUpPanel::takeChanged() { return std::exchange(changed_, false); }
bool GrownUpPanel::takeStartOver() { return std::exchange(startOverConfirmed_, false); }

}  // namespace screens
