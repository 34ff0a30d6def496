#pragma once
// The snapping every carousel shares. Card i is in view at scrollbar value
// i * d, d = 1 / (n - 1); it owns the open range of width d around that
// value. While the finger holds the row the snap reference follows the bar;
// otherwise the bar covers the fraction `factor` of its way to the card
// whose range holds the reference, each frame.
#include <vector>

#include "engine/ui/scrollbar.h"

namespace playzone {

// Refills `pos` with the stop of each of `cards` cards; returns d. With one
// card d is not finite and no range holds anything.
float rebuildCardStops(std::vector<float>& pos, int cards);

// Strictly inside: a reference exactly half-way between two cards is in neither range.
bool inCardRange(float stop, float d, float reference);

// One frame of snapping for the bar; `held` is this frame's pointer state.
void snapStep(engine::Scrollbar& bar, const std::vector<float>& pos, float d, float& reference, float factor,
              bool held);

}  // namespace playzone
