/*
 * Moves menu panels and scales their buttons by starting tweens and returning at once. Opening and
 * closing an activity are built from slide(), fold() and unfold(), whose tweens run side by side,
 * so only delays put them in order. No state is kept here.
 */
#include "math/panel_moves.h"

#include <algorithm>

#include "engine/time/tweens.h"

namespace math {

namespace {
constexpr float kScaleSeconds = 1;
constexpr float kActivitySlide = 0.25f;
constexpr float kPanelMenuSlide = 0.3f;
// Equal to kActivitySlide, so the menu starts back just as the closing activity has finished
// leaving.
constexpr float kMenuBackDelay = 0.25f;
}  // namespace

void slide(const Panel& panel, engine::Vec2 to, float seconds, float delay) {
  engine::RectTransform* rect = panel.tryGet();
  if (!rect) return;
  auto tween = engine::tweenAnchorPos(*rect, to, seconds);
  if (delay > 0) tween.setDelay(delay);
}

void unfold(const ButtonList& buttons, const UnfoldSequence& sequence) {
  // Six widths on four buttons tween four; on eight buttons the last two stay untouched.
  const std::size_t n = std::min(buttons.size(), sequence.length);
  for (std::size_t i = 0; i < n; ++i)
    if (engine::RectTransform* b = buttons[i].tryGet())
      engine::tweenScaleX(b->transform(), sequence.widths[i], kScaleSeconds).setDelay(sequence.delays[i]);
}

void fold(const ButtonList& buttons, std::size_t length) {
  const std::size_t n = std::min(buttons.size(), length);
  for (std::size_t i = 0; i < n; ++i)
    if (engine::RectTransform* b = buttons[i].tryGet()) engine::tweenScaleX(b->transform(), 0, kScaleSeconds);
}

void openActivityPanel(const Panel& activity, const Panel& menu, const ButtonList& buttons, std::size_t length) {
  slide(activity, kShown, kActivitySlide);
  slide(menu, kMenuAway, kPanelMenuSlide);
  fold(buttons, length);
}

void closeActivityPanel(const Panel& activity, const Panel& menu, const ButtonList& buttons,
                        const UnfoldSequence& sequence) {
  slide(activity, kActivityAway, kActivitySlide);
  slide(menu, kShown, kPanelMenuSlide, kMenuBackDelay);
  // The delays count from this call, not from the menu's arrival: the menu lands at 0.55 s, while
  // the first button of kA6At07 starts at 0.5 s.
  unfold(buttons, sequence);
}

std::string listLengthProblem(const char* field, const ButtonList& buttons, std::size_t expected) {
  if (buttons.size() == expected) return {};
  return std::string("'") + field + "' has " + std::to_string(buttons.size()) +
         " buttons; its unfold sequence expects " + std::to_string(expected);
}

}  // namespace math
