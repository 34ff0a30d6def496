/*
 * Lays out, draws and reads the keypad of the grown-ups' gate. layOut() must run before draw() and
 * tap(), because both use the rectangles it stores. The typed digits, the question and the verdict
 * belong to the GateLock passed in, so the keypad itself holds only geometry and whether it can be
 * closed.
 */
#include "screens/gate_keypad.h"

#include <string>

#include "platform/painter.h"
#include "screens/palette.h"
#include "screens/panel_controls.h"

namespace screens {

namespace {

using namespace palette;

bool on(const engine::Rect& r, engine::Vec2 from, engine::Vec2 to) {
  // An absent close button is an empty rectangle, and the width test keeps it from being hit.
  return r.width > 0 && r.contains(from) && r.contains(to);
}

}  // namespace

void GateKeypad::layOut(engine::Vec2 c, float s) {
  card = {c.x - 370 * s, c.y - 231 * s, 740 * s, 462 * s};
  for (int d = 0; d < 10; ++d) {
    // 1 to 5 on the upper row, 6 to 9 and 0 below.
    const int slot = d == 0 ? 9 : d - 1;
    // Digit 7 has slot 6: second column of the lower row, 120 units left of the centre and 145
    // below.
    const float cx = c.x + static_cast<float>(slot % 5 - 2) * 120 * s, cy = c.y + (slot < 5 ? -45.f : -145.f) * s;
    keys[static_cast<std::size_t>(d)] = {cx - 50 * s, cy - 42 * s, 100 * s, 84 * s};
  }
  ok = {c.x + 185 * s, c.y + 6 * s, 130 * s, 84 * s};
  close = closable ? engine::Rect{c.x + 280 * s, c.y + 144 * s, 84 * s, 84 * s} : engine::Rect{};
  // As the hub's gate: the sum at the top, left of the close button and above
  // OK; the digits typed centred above the keys, left of OK.
  question = {c.x - 300 * s, c.y + 95 * s, 570 * s, 100 * s};
  entry = {c.x - 150 * s, c.y + 16 * s, 300 * s, 64 * s};
}

void GateKeypad::draw(platform::Painter& p, engine::Assets& assets, const app::GateLock& lock, double now, float s) const {
  std::shared_ptr<engine::Sprite> panel = assets.sprite("panel_white");
  // Without the sprite, or when the picture cannot be drawn, a plain cream card takes its place.
  if (!panel || !p.picture(platform::cornersOf(card), panel->texture, {}, {1, 1, 1, 1})) p.rect(card, kCream);
  p.label(lock.question(now), 34 * s, question, engine::TextAlignment::MiddleCenter, kInk);
  p.label(lock.entry(), 52 * s, entry, engine::TextAlignment::MiddleCenter, kSky);
  for (std::size_t d = 0; d < keys.size(); ++d) raisedKey(p, keys[d], kGold, std::to_string(d), 44 * s);
  raisedKey(p, ok, kGreen, "OK", 44 * s);
  if (closable) raisedKey(p, close, kGrey, "X", 44 * s);
}

GateKeypad::Press GateKeypad::tap(app::GateLock& lock, engine::Vec2 from, engine::Vec2 to, double now) const {
  if (closable && on(close, from, to)) return Press::Closed;
  // An OK that does not pass is reported as Typed, so the caller leaves the gate open.
  if (on(ok, from, to)) return lock.confirm(now) == app::GateLock::Outcome::Passed ? Press::Passed : Press::Typed;
  for (std::size_t d = 0; d < keys.size(); ++d) {
    if (!on(keys[d], from, to)) continue;
    lock.digit(static_cast<int>(d), now);
    return Press::Typed;
  }
  return Press::Nothing;
}

}  // namespace screens
