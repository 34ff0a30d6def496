#pragma once
// The grown-ups' gate as every platform draws it over the game: a card
// with the sum, the typed digits, ten keys, OK and a close button, laid out
// as the hub's own gate. Used in front of the store dialog, the settings,
// the end of a rest and, in kiosk mode, quitting.
#include <array>

#include "app/gate_lock.h"
#include "engine/storage/assets.h"
#include "engine/core/math.h"
#include "platform/painter.h"

namespace screens {


struct GateKeypad {
  // The card, its buttons, and where its two texts go: the sum above, the
  // typed digits between it and the keys. No text rectangle meets a button.
  engine::Rect card, ok, close, question, entry;
  std::array<engine::Rect, 10> keys{};
  bool closable = true;

  // A 740 x 462 card (times `scale`) centred on `centre`.
  void layOut(engine::Vec2 centre, float scale);
  void draw(platform::Painter& p, engine::Assets& assets, const app::GateLock& lock, double now, float scale) const;

  enum class Press { Nothing, Typed, Passed, Closed };
  // A tap that began at `from` and ended at `to`, both on the same key.
  Press tap(app::GateLock& lock, engine::Vec2 from, engine::Vec2 to, double now) const;
};

}  // namespace screens
