#pragma once
// The slides and folds the math menus are made of, shared by Animations and
// the panels of the square-root and games menus. Missing panels and missing
// buttons are skipped; a list longer than its sequence keeps its extra
// buttons as they are (playnest check refuses such a list).
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/core/ref.h"

namespace math {

using Panel = engine::Ref<engine::RectTransform>;
using ButtonList = std::vector<engine::Ref<engine::RectTransform>>;

// Element i unfolds to widths[i] after delays[i]; only the first `length` count.
struct UnfoldSequence {
  const char* name;
  std::size_t length;
  std::array<float, 7> widths;
  std::array<float, 7> delays;
};

inline constexpr UnfoldSequence kA6At07{
    "A6 at 0.7", 6, {0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f}, {0.5f, 0.7f, 0.9f, 1.1f, 1.3f, 1.5f}};
inline constexpr UnfoldSequence kA6At1{"A6 at 1", 6, {1, 1, 1, 1, 1, 1}, {0.5f, 0.7f, 0.9f, 1.1f, 1.3f, 1.5f}};
inline constexpr UnfoldSequence kA7Mixed{
    "A7 mixed", 7, {1, 1, 0.7f, 1, 0.7f, 0.7f, 0.7f}, {0.5f, 0.7f, 0.9f, 1.1f, 1.3f, 1.5f, 1.8f}};
inline constexpr UnfoldSequence kB6At07{
    "B6 at 0.7", 6, {0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f}, {0.25f, 0.45f, 0.65f, 0.85f, 1.05f, 1.25f}};

inline constexpr engine::Vec2 kShown{0, 0};
inline constexpr engine::Vec2 kMainAway{-2150, 0};
inline constexpr engine::Vec2 kMenuAway{2232, 0};
inline constexpr engine::Vec2 kActivityAway{0, 1150};

// Tweens the panel's anchored position to `to` over `seconds` after `delay`.
void slide(const Panel& panel, engine::Vec2 to, float seconds, float delay = 0);
// Each button the sequence covers tweens its horizontal scale to its width over 1 s after its delay.
void unfold(const ButtonList& buttons, const UnfoldSequence& sequence);
// Each button the sequence covers tweens its horizontal scale to 0 over 1 s at once.
void fold(const ButtonList& buttons, std::size_t length);

// An activity panel comes down over its menu, which leaves to the right and folds its buttons.
void openActivityPanel(const Panel& activity, const Panel& menu, const ButtonList& buttons, std::size_t length);
// The activity leaves upwards; its menu comes back and unfolds its buttons with `sequence`.
void closeActivityPanel(const Panel& activity, const Panel& menu, const ButtonList& buttons,
                        const UnfoldSequence& sequence);

// "" when the list has the length the sequence expects, else the reason.
std::string listLengthProblem(const char* field, const ButtonList& buttons, std::size_t expected);

}  // namespace math
