#pragma once
// What the platform shows over the game, drawn by the desktop program: a
// shown interstitial or rewarded ad as a full-screen, child-safe house panel
// (its close button works after kCloseAfter seconds; a rewarded one earns
// its reward after kRewardAfter seconds on screen), a visible banner as a
// strip at its position, the review service's small dialog, and the busy
// spinner. While a panel or the dialog is up, it takes every touch.
#include <optional>

#include "engine/assets.h"
#include "engine/math.h"
#include "platform/advertising.h"

namespace shell {

class Painter;

enum class PointerPhase { Down, Move, Up };

class Overlays {
 public:
  static constexpr double kCloseAfter = 1.0;
  static constexpr double kRewardAfter = 5.0;

  // Follows the platform's state at real time `now` (rewards fall due here).
  void update(double now);
  // Pictures come from `assets` when present (rounded panels, the close button), else plain shapes.
  void draw(Painter& painter, engine::Assets& assets, double now);
  // A pointer event at a screen point; true when an overlay took it and the
  // game must not see it.
  bool pointer(PointerPhase phase, engine::Vec2 screen, double now);
  // A full-screen ad or the review dialog is up.
  bool modal() const;

 private:
  struct ShownAd {
    platform::AdId id = platform::kNoAd;
    platform::AdFormat format = platform::AdFormat::Interstitial;
    double since = 0;
    bool rewardGiven = false;
  };
  struct Layout {
    engine::Rect close, banner, reviewLater, reviewRate;
    float scale = 1;
  };
  void drawAdPanel(Painter& painter, engine::Assets& assets, double now);
  void drawBanner(Painter& painter, platform::BannerPosition position);
  void drawReview(Painter& painter, engine::Assets& assets);
  void drawSpinner(Painter& painter, double now, bool large);
  bool tapped(const engine::Rect& r, engine::Vec2 at) const;

  std::optional<ShownAd> shown_;
  bool bannerVisible_ = false;
  bool reviewOpen_ = false;
  Layout layout_;
  std::optional<engine::Vec2> pressedAt_;
  bool pressTaken_ = false;
};

}  // namespace shell
