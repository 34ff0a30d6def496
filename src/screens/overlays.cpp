/*
 * Draws and handles what lies over the game: simulated ads, the review dialog and its gate, the
 * spinner, notices and the grown-ups' panel. update() reads the platform services into shown_,
 * reviewOpen_ and gateShown_ and lays out their rectangles, which draw() and pointer() then use,
 * so it has to run before them each frame. pointer() decides at the press whether the overlays or
 * the game own it and keeps to that until the release. While the game owns a press, update() holds
 * back new full-screen ads and the gate.
 */
#include "screens/overlays.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "platform/guarded_review.h"
#include "screens/grown_up_panel.h"
#include "platform/review.h"
#include "platform/services.h"
#include "platform/painter.h"
#include "screens/palette.h"

namespace screens {

namespace {

using engine::Color;
using engine::Rect;
using engine::TextAlignment;
using namespace palette;

constexpr std::array<Color, 5> kBalloons{{{1, 0.35f, 0.37f, 1},
                                          {1, 0.57f, 0.30f, 1},
                                          {1, 0.79f, 0.23f, 1},
                                          {0.24f, 0.73f, 0.42f, 1},
                                          {0.61f, 0.36f, 0.90f, 1}}};

struct HouseMessage {
  const char* title;
  const char* body;
};
// House panels carry no product and no link: small things a child can do.
constexpr std::array<HouseMessage, 4> kMessages{{
    {"Stretch time!", "Reach up high like a giraffe,\nthen touch your toes."},
    {"Water break!", "Have a sip of water,\nthen come back to play."},
    {"Count with me!", "Hold up five fingers:\n1, 2, 3, 4, 5!"},
    {"Big smile!", "Give someone near you\nyour biggest smile."},
}};

// Null when the ad service is absent or of another type, so callers check the result before using
// it.
platform::SimulatedAdNetwork* network() {
  return dynamic_cast<platform::SimulatedAdNetwork*>(platform::services().ads.get());
}
platform::GuardedReview* guardedReview() {
  return dynamic_cast<platform::GuardedReview*>(platform::services().review.get());
}
platform::SimulatedReview* review() {
  // A guarded review wraps the dialog, so it is looked for first; otherwise the service itself may
  // be the simulated dialog. Null when it is neither.
  if (auto* g = guardedReview()) return &g->dialog();
  return dynamic_cast<platform::SimulatedReview*>(platform::services().review.get());
}

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// A picture from the assets stretched over `r`, or a plain rectangle of `fallback`.
void picture(platform::Painter& p, engine::Assets& assets, const char* sprite, Rect r, Color fallback) {
  std::shared_ptr<engine::Sprite> s = assets.sprite(sprite);
  // The fallback's alpha also tints the picture, so a dimmed colour dims the sprite as well. The
  // plain rectangle covers both a missing sprite and a picture that could not be drawn.
  if (!s || !p.picture(platform::cornersOf(r), s->texture, {}, {1, 1, 1, fallback.a})) p.rect(r, fallback);
}

void button(platform::Painter& p, Rect r, Color fill, const char* text, float fontSize, Color textColor) {
  p.rect({r.x + 4, r.y - 6, r.width, r.height}, withAlpha(kInk, 0.25f));
  p.rect(r, fill);
  p.label(text, fontSize, r, TextAlignment::MiddleCenter, textColor);
}

}  // namespace

// Collects the screen rectangles of active buttons that lead back to the hub. They are copies
// taken at the time of the call, so they do not follow a button that moves or is hidden later.
std::vector<Rect> homeButtonsOf(const engine::Runtime& rt) {
  static const std::string kHub = "MenuScene";
  std::vector<Rect> out;
  for (engine::Button* b : rt.findComponents<engine::Button>()) {
    if (!b->object().activeInHierarchy()) continue;
    auto* rect = b->object().getComponent<engine::RectTransform>();
    if (!rect) continue;
    for (const engine::Binding& binding : b->onClick.bindings) {
      const auto* name = std::get_if<std::string>(&binding.arg.value);
      // The hub's name as the argument, or the back-to-hub operations that take none.
      if ((name && *name == kHub) || binding.operation == "Mainmenu" || binding.operation == "gotomainmenu") {
        out.push_back(rect->screenRect());
        // One matching binding is enough; going on could list the same button twice.
        break;
      }
    }
  }
  return out;
}

// Takes a fresh view of the services each time. The layout comes last because it depends on which
// overlays were found open.
void Overlays::update(int screenWidth, int screenHeight) {
  platform::SimulatedAdNetwork* ads = network();
  shown_.reset();
  std::vector<platform::BannerPosition> banners;
  if (ads) {
    for (const auto& v : ads->visible()) {
      if (v.format == platform::AdFormat::Banner)
        banners.push_back(v.position);
      else if (!shown_ && (v.id == presented_ || !gameHeld_))
        shown_ = ShownAd{v.id, v.format, v.shownAt, v.rewardPaid};
    }
  }
  presented_ = shown_ ? shown_->id : platform::kNoAd;
  platform::SimulatedReview* r = review();
  reviewOpen_ = r && r->dialogOpen();
  platform::GuardedReview* g = guardedReview();
  const bool gateWanted = g && g->gateWanted() && !gameHeld_;
  // A new question is made only when the gate appears; doing it in each update would change the
  // sum while the grown-up is answering.
  if (gateWanted && !gateShown_) gate_.newQuestion();
  gateShown_ = gateWanted;
  layOut(screenWidth, screenHeight, banners);
}

void Overlays::layOut(int width, int height, const std::vector<platform::BannerPosition>& banners) {
  // Clearing everything first leaves overlays that are not open with empty rectangles, which
  // tapped() refuses.
  layout_ = {};
  // Sizes are given for a screen 720 high and scaled by height alone: at 1440 the scale is 2 and a
  // banner is 128 pixels high.
  const float s = static_cast<float>(height) / 720.f, w = static_cast<float>(width), h = static_cast<float>(height);
  layout_.scale = s;
  const float bh = 64 * s;
  for (platform::BannerPosition position : banners) {
    float y = 0;
    switch (position) {
      case platform::BannerPosition::Top:
      case platform::BannerPosition::TopLeft:
      case platform::BannerPosition::TopRight:
        y = h - bh;
        break;
      case platform::BannerPosition::Center:
        y = (h - bh) / 2;
        break;
      default:
        // Any other position keeps y at 0, the bottom edge, since y grows upwards.
        break;
    }
    layout_.banners.push_back({0, y, w, bh});
  }
  if (shown_) {
    const float d = 96 * s;
    // On a 1280 x 720 screen the close button is at x 1160, y 600, which leaves 24 pixels to the
    // top and right edges.
    layout_.close = {w - d - 24 * s, h - d - 24 * s, d, d};
  }
  if (gateShown_) layout_.gate.layOut({w / 2, h / 2}, s);
  if (reviewOpen_) {
    const Rect card{(w - 600 * s) / 2, (h - 340 * s) / 2, 600 * s, 340 * s};
    layout_.reviewCard = card;
    layout_.reviewLater = {card.x + 50 * s, card.y + 36 * s, 230 * s, 90 * s};
    // Measured from the card's right edge so that both buttons have the same 50 unit margin. At
    // scale 1 a card at x 340 puts them at 390 and 660, with 40 between them.
    layout_.reviewRate = {card.x + card.width - 280 * s, card.y + 36 * s, 230 * s, 90 * s};
  }
}

// Banners do not count: the game stays playable around them, and pointer() tests their strip
// separately.
bool Overlays::modal() const {
  return shown_.has_value() || reviewOpen_ || gateShown_ || (panel_ && panel_->modal());
}

// Later calls paint over earlier ones, so the order here is the stacking order. The grown-ups'
// panel comes last and covers everything else, just as pointer() offers it each event first.
void Overlays::draw(platform::Painter& p, engine::Assets& assets, double now) const {
  for (const Rect& strip : layout_.banners) drawBanner(p, strip);
  if (noSound_) {
    const float s = layout_.scale;
    const Rect sign{static_cast<float>(p.width()) - 190 * s, 12 * s, 176 * s, 40 * s};
    p.rect(sign, withAlpha(kInk, 0.55f));
    p.label("no sound", 24 * s, sign, TextAlignment::MiddleCenter, kCream);
  }
  if (now < linkNoticeUntil_) {
    const float s = layout_.scale, w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    const Rect card{(w - 900 * s) / 2, h - 150 * s, 900 * s, 96 * s};
    p.rect(card, withAlpha(kInk, 0.85f));
    p.label(kLinkNotice, 28 * s, card, TextAlignment::MiddleCenter, kCream);
  }
  if (shown_) drawAdPanel(p, assets, now);
  if (reviewOpen_) drawReview(p, assets);
  // The gate stays hidden while the review dialog is open, and pointer() likewise sends it no taps
  // then.
  if (gateShown_ && !reviewOpen_) drawGate(p, assets, now);
  const platform::Display& d = platform::services().display;
  if (d.busy()) drawSpinner(p, now, d.busyStyle() == platform::BusyStyle::Large);
  if (panel_) panel_->draw(p, assets, now);
}

// Needs shown_ to be set; draw() checks that before calling.
void Overlays::drawAdPanel(platform::Painter& p, engine::Assets& assets, double now) const {
  const float s = layout_.scale, w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  const double age = now - shown_->since;
  // Choosing by id keeps the same message for as long as the ad is up: id 6 gives index 2, the
  // counting message.
  const HouseMessage& m = kMessages[shown_->id % kMessages.size()];
  p.rect({0, 0, w, h}, kSky);
  for (std::size_t i = 0; i < kBalloons.size(); ++i) {
    float x = w / 2 + (static_cast<float>(i) - 2.f) * 110 * s;
    // Adding the index to the angle puts each balloon at a different point of the wave, so they do
    // not bob in step.
    float bob = static_cast<float>(std::sin(age * 3 + static_cast<double>(i))) * 12 * s;
    p.dot({x, h * 0.80f + bob}, 84 * s, kBalloons[i]);
  }
  Rect card{w * 0.15f, h * 0.12f, w * 0.70f, h * 0.56f};
  picture(p, assets, "panel_white", card, kCream);
  p.label(m.title, 64 * s, {card.x, card.y + card.height * 0.62f, card.width, card.height * 0.32f},
          TextAlignment::MiddleCenter, kInk);
  p.label(m.body, 36 * s, {card.x, card.y + card.height * 0.18f, card.width, card.height * 0.42f},
          TextAlignment::MiddleCenter, kInk);
  if (shown_->format == platform::AdFormat::Rewarded) {
    Rect bar{card.x + card.width * 0.15f, card.y + 48 * s, card.width * 0.7f, 22 * s};
    // The bar only shows elapsed time and stops at full. The star text below depends on
    // rewardGiven, which comes from the ad network, so a full bar alone does not announce a
    // reward.
    float done = static_cast<float>(std::clamp(age / kRewardAfter, 0.0, 1.0));
    p.rect(bar, withAlpha(kInk, 0.15f));
    p.rect({bar.x, bar.y, bar.width * done, bar.height}, kGold);
    if (shown_->rewardGiven)
      p.label("You earned a star!", 28 * s, {bar.x, bar.y + 26 * s, bar.width, 40 * s}, TextAlignment::MiddleCenter, kInk);
  }
  Rect tag{16 * s, h - 56 * s, 64 * s, 40 * s};
  p.rect(tag, withAlpha(kInk, 0.6f));
  p.label("Ad", 24 * s, tag, TextAlignment::MiddleCenter, kCream);

  // The same limit as in pointer(), so the button looks faint for as long as taps on it have no
  // effect.
  const bool closable = age >= kCloseAfter;
  const float d = layout_.close.width;
  engine::Vec2 c{layout_.close.x + d / 2, layout_.close.y + d / 2};
  if (assets.sprite("button_close")) {
    picture(p, assets, "button_close", layout_.close, withAlpha(kCream, closable ? 1.f : 0.35f));
  } else {
    p.dot(c, d, withAlpha(kInk, closable ? 0.85f : 0.3f));
    p.label("X", 52 * s, layout_.close, TextAlignment::MiddleCenter, withAlpha(kCream, closable ? 1.f : 0.5f));
  }
}

void Overlays::drawBanner(platform::Painter& p, const Rect& strip) const {
  const float s = layout_.scale, w = strip.width, y = strip.y, bh = strip.height;
  p.rect(strip, kCream);
  p.rect({0, y, w, 3 * s}, withAlpha(kInk, 0.2f));
  for (std::size_t i = 0; i < 3; ++i) {
    p.dot({40 * s + static_cast<float>(i) * 36 * s, y + bh / 2}, 26 * s, kBalloons[i]);
    // Mirrors the left side with the colours counted from the other end: 0, 1, 2 from the left
    // edge and 4, 3, 2 from the right.
    p.dot({w - 40 * s - static_cast<float>(i) * 36 * s, y + bh / 2}, 26 * s, kBalloons[4 - i]);
  }
  p.label("Ad  \xC2\xB7  Learn and play a little every day", 26 * s, strip, TextAlignment::MiddleCenter, kInk);
}

void Overlays::drawReview(platform::Painter& p, engine::Assets& assets) const {
  const float s = layout_.scale, w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  p.rect({0, 0, w, h}, withAlpha(kInk, 0.45f));
  const Rect& card = layout_.reviewCard;
  // The panel is drawn 20 units larger than the card on each side, while the text and buttons keep
  // to the card itself.
  picture(p, assets, "panel_white", {card.x - 20 * s, card.y - 20 * s, card.width + 40 * s, card.height + 40 * s}, kCream);
  p.label("Enjoying playnest?", 40 * s, {card.x, card.y + 250 * s, card.width, 70 * s}, TextAlignment::MiddleCenter, kInk);
  p.label("\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85", 60 * s,
          {card.x, card.y + 160 * s, card.width, 80 * s}, TextAlignment::MiddleCenter, kGold);
  button(p, layout_.reviewLater, kGrey, "Not now", 34 * s, kInk);
  button(p, layout_.reviewRate, kGreen, "Rate", 34 * s, kCream);
}

void Overlays::drawGate(platform::Painter& p, engine::Assets& assets, double now) const {
  p.rect({0, 0, static_cast<float>(p.width()), static_cast<float>(p.height())}, withAlpha(kInk, 0.7f));
  layout_.gate.draw(p, assets, gate_, now, layout_.scale);
}

void Overlays::drawSpinner(platform::Painter& p, double now, bool large) const {
  const float s = layout_.scale, w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  p.rect({0, 0, w, h}, withAlpha(kInk, 0.5f));
  const float radius = (large ? 80.f : 32.f) * s;
  constexpr int kDots = 12;
  // The bright dot moves on twelve times a second, one full turn, and starts at the top.
  const int head = static_cast<int>(std::floor(now * kDots)) % kDots;
  for (int i = 0; i < kDots; ++i) {
    float a = static_cast<float>(i) / kDots * 6.2831853f;
    // Adding kDots before the remainder keeps the result from going negative. With head 2 and dot
    // 11, behind is 3, alpha 0.75 and the opacity 0.2 + 0.8 * 0.5625 = 0.65; squaring makes the
    // tail fade faster.
    int behind = (head - i + kDots) % kDots;
    float alpha = 1.f - static_cast<float>(behind) / kDots;
    p.dot({w / 2 + std::sin(a) * radius, h / 2 + std::cos(a) * radius}, radius * 0.38f,
          withAlpha(kCream, 0.2f + 0.8f * alpha * alpha));
  }
}

// Both the press and the release must be inside, so sliding off a button cancels it. The width
// test rejects rectangles that layOut() left empty.
bool Overlays::tapped(const Rect& r, engine::Vec2 at) const {
  return pressedAt_ && r.width > 0 && r.contains(*pressedAt_) && r.contains(at);
}

// Passes the tap to the keypad and reports to the guarded review only when the gate is closed or
// passed. Other presses, such as digits, leave it open.
void Overlays::gatePointer(engine::Vec2 at, double now) {
  platform::GuardedReview* g = guardedReview();
  if (!g || !pressedAt_) return;
  switch (layout_.gate.tap(gate_, *pressedAt_, at, now)) {
    case GateKeypad::Press::Closed:
      g->gateAnswered(false);
      // Cleared here so that modal() no longer counts the gate before the next update() runs.
      gateShown_ = false;
      break;
    case GateKeypad::Press::Passed:
      g->gateAnswered(true);
      gateShown_ = false;
      break;
    default:
      break;
  }
}

bool Overlays::pointer(PointerPhase phase, engine::Vec2 at, double now) {
  if (panel_ && panel_->pointer(phase, at, now)) return true;
  if (phase == PointerPhase::Down) {
    pressedAt_ = at;
    // Home stays reachable under a full-screen ad; this exception does not apply when no ad is
    // shown.
    const bool onHome = shown_ && std::any_of(homeButtons_.begin(), homeButtons_.end(),
                                              [&](const Rect& r) { return r.contains(at); });
    pressTaken_ = (modal() && !onHome) || (!layout_.banners.empty() && layout_.banners.back().contains(at));
    if (onHome) {
      // The child wants to leave: the ad goes, and the press is Home's.
      if (auto* ads = network()) ads->userClosed(shown_->id);
      // Dropped at once, without waiting for update(), so the ad is not drawn again and the
      // release cannot reach its close button.
      shown_.reset();
    }
    // Makes update() hold back new ads and the gate until the release clears it.
    gameHeld_ = !pressTaken_;
    return pressTaken_;
  }
  // A move belongs to whoever took the press, even if the finger has since crossed an overlay's
  // edge.
  if (phase == PointerPhase::Move) return pressTaken_;
  gameHeld_ = false;
  const bool taken = pressTaken_;
  if (taken) {
    // The branches follow priority: an ad blocks the dialog and the gate, and the dialog blocks
    // the gate. A tap on the close button before kCloseAfter is still taken, so it does not fall
    // through to the game.
    if (shown_ && now - shown_->since >= kCloseAfter && tapped(layout_.close, at)) {
      if (auto* ads = network()) ads->userClosed(shown_->id);
    } else if (!shown_ && gateShown_ && !reviewOpen_) {
      gatePointer(at, now);
    } else if (!shown_ && reviewOpen_ && (tapped(layout_.reviewLater, at) || tapped(layout_.reviewRate, at))) {
      // Both buttons end here in the same way, by dismissing the dialog.
      if (auto* r = review()) r->dismissDialog();
    }
  }
  // Reset only after the branches above, because tapped() and gatePointer() need the place of the
  // press.
  pressedAt_.reset();
  pressTaken_ = false;
  return taken;
}

}  // namespace screens
