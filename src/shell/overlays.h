#pragma once
// What the platform shows over the game, drawn by the desktop program: a
// shown interstitial or rewarded ad as a full-screen, child-safe house panel
// (its close button works after kCloseAfter seconds; the ad network pays a
// rewarded one after kRewardAfter seconds on screen), a visible banner as a
// strip at its position, the review service's small dialog, and the busy
// spinner. While a panel or the dialog is up, it takes every touch. The
// window loop updates them before each frame; the frame's drawing only draws.
#include <optional>
#include <vector>

#include "engine/assets.h"
#include "engine/math.h"
#include "platform/advertising.h"

namespace shell {

class Painter;

enum class PointerPhase { Down, Move, Up };

class Overlays {
 public:
  static constexpr double kCloseAfter = 1.0;
  static constexpr double kRewardAfter = platform::SimulatedAdNetwork::kRewardAfter;

  // Follows the platform's state: what is shown, and where its buttons are
  // on a screen of this size.
  void update(int screenWidth, int screenHeight);
  // What the last update found, at real time `now`. Pictures come from
  // `assets` when present (rounded panels, the close button), else plain shapes.
  void draw(Painter& painter, engine::Assets& assets, double now) const;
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
  // Where everything is, worked out by update, so drawing and touches agree.
  struct Layout {
    engine::Rect close, reviewCard, reviewLater, reviewRate;
    std::vector<engine::Rect> banners;  // a press on the last one is the banner's
    float scale = 1;
  };
  void layOut(int width, int height, const std::vector<platform::BannerPosition>& banners);
  void drawAdPanel(Painter& painter, engine::Assets& assets, double now) const;
  void drawBanner(Painter& painter, const engine::Rect& strip) const;
  void drawReview(Painter& painter, engine::Assets& assets) const;
  void drawSpinner(Painter& painter, double now, bool large) const;
  bool tapped(const engine::Rect& r, engine::Vec2 at) const;

  std::optional<ShownAd> shown_;
  bool reviewOpen_ = false;
  Layout layout_;
  std::optional<engine::Vec2> pressedAt_;
  bool pressTaken_ = false;
};

}  // namespace shell
