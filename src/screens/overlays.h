#pragma once
// What the platform shows over the game, drawn alike on every platform: a
// shown interstitial or rewarded ad as a full-screen, child-safe house panel
// (its close button works after kCloseAfter seconds; the ad network pays a
// rewarded one after kRewardAfter seconds on screen), a visible banner as a
// strip at its position, the review service's small dialog behind the
// grown-ups' gate, and the busy spinner. While a panel, the gate or the dialog
// is up, it takes every touch. A full-screen ad that comes while the child
// presses or drags waits until the finger is up, and a tap on the scene's
// Home button closes it and reaches Home. The window loop updates them
// before each frame; the frame's drawing only draws.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/gate_lock.h"
#include "screens/gate_keypad.h"
#include "engine/storage/assets.h"
#include "engine/core/runtime.h"
#include "engine/core/math.h"
#include "platform/advertising.h"
#include "platform/painter.h"

namespace screens {

class GrownUpPanel;

// The screen rectangles of the scene's active buttons that lead back to the
// hub (a click that loads "MenuScene").
std::vector<engine::Rect> homeButtonsOf(const engine::Runtime& rt);

enum class PointerPhase { Down, Move, Up };

class Overlays {
 public:
  static constexpr double kCloseAfter = 1.0;
  static constexpr double kRewardAfter = platform::SimulatedAdNetwork::kRewardAfter;

  // Follows the platform's state: what is shown, and where its buttons are
  // on a screen of this size.
  void update(int screenWidth, int screenHeight);
  // The grown-ups' panel, drawn over everything and asked first about every
  // touch; null for none.
  void attach(GrownUpPanel* panel) { panel_ = panel; }
  // A small "no sound" sign in a corner while there is no sound device.
  void setNoSound(bool on) { noSound_ = on; }
  // A note for the grown-up who asked for an outside link that could not
  // open, shown until real time `until`.
  void showLinkNotice(double until) { linkNoticeUntil_ = until; }
  static constexpr const char* kLinkNotice = "That link could not open: no web browser or mail program answered.";
  // Where the scene's Home buttons are, in screen pixels, for this frame.
  void setHomeButtons(std::vector<engine::Rect> rects) { homeButtons_ = std::move(rects); }
  // What the last update found, at real time `now`. Pictures come from
  // `assets` when present (rounded panels, the close button), else plain shapes.
  void draw(platform::Painter& painter, engine::Assets& assets, double now) const;
  // A pointer event at a screen point; true when an overlay took it and the
  // game must not see it.
  bool pointer(PointerPhase phase, engine::Vec2 screen, double now);
  // A full-screen ad, the gate or the review dialog is up.
  bool modal() const;
  // The gate in front of the review dialog is up.
  bool gateShown() const { return gateShown_; }
  // The sum the gate shows, as a grown-up reads it.
  std::string gateQuestion(double now) const { return gate_.question(now); }

 private:
  struct ShownAd {
    platform::AdId id = platform::kNoAd;
    platform::AdFormat format = platform::AdFormat::Interstitial;
    double since = 0;
    bool rewardGiven = false;
  };
  // Where everything is, worked out by update, so drawing and touches agree.
  struct Layout {
    engine::Rect close, reviewCard, reviewLater, reviewRate;
    GateKeypad gate;
    std::vector<engine::Rect> banners;  // a press on the last one is the banner's
    float scale = 1;
  };
  void layOut(int width, int height, const std::vector<platform::BannerPosition>& banners);
  void drawAdPanel(platform::Painter& painter, engine::Assets& assets, double now) const;
  void drawBanner(platform::Painter& painter, const engine::Rect& strip) const;
  void drawReview(platform::Painter& painter, engine::Assets& assets) const;
  void drawGate(platform::Painter& painter, engine::Assets& assets, double now) const;
  void drawSpinner(platform::Painter& painter, double now, bool large) const;
  void gatePointer(engine::Vec2 at, double now);
  bool tapped(const engine::Rect& r, engine::Vec2 at) const;

  std::optional<ShownAd> shown_;
  bool reviewOpen_ = false;
  bool gateShown_ = false;
  app::GateLock gate_;
  std::vector<engine::Rect> homeButtons_;
  bool noSound_ = false;
  double linkNoticeUntil_ = -1;
  GrownUpPanel* panel_ = nullptr;
  bool gameHeld_ = false;                  // the game has a press in progress
  platform::AdId presented_ = platform::kNoAd;  // the full-screen ad let onto the screen
  Layout layout_;
  std::optional<engine::Vec2> pressedAt_;
  bool pressTaken_ = false;
};

}  // namespace screens
