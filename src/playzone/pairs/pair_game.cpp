/*
 * Runs the two-row picking rules that the pair games share, driven by a table row that supplies
 * the speech, the delays and the logging. Taps enter through CheckColors and CheckColorsSecond,
 * which mirror each other: isclicked tells a first pick from a partner pick, and outsidenumber or
 * outsidenumber2 remembers what the partner must match. Both hand an allowed pick to accept.
 */
#include "playzone/pairs/pair_game.h"

#include <array>
#include <stdexcept>
#include <string>

#include "engine/ui/image.h"
#include "engine/core/log.h"

namespace playzone {

namespace {
using S = SoundManagerPlayZone;

// Columns: class, speech, arming and disarming delays, logs first-row picks.
const std::array<PairRow, 2> kPairRows{{
    {"PairColors", &S::ColorsSay, 0.5, 0.5, true},
    {"PairShapes", &S::ShapeSay, 0.2, 2, false},
}};
}  // namespace

std::span<const PairRow> pairRows() { return kPairRows; }

const PairRow& pairRow(std::string_view className) {
  for (const auto& row : kPairRows)
    if (className == row.className) return row;
  throw std::logic_error("no pair-game row for " + std::string(className));
}

// accept dereferences the row entry unchecked, so this test must come first; it also turns away an
// index that only one row has.
bool PairGame::pickable(const Row& row, int value) const {
  if (value < 0 || value >= static_cast<int>(FirstButtonList.size()) ||
      value >= static_cast<int>(SecondButtonList.size()))
    return false;
  return static_cast<bool>(row[static_cast<std::size_t>(value)]);
}

void PairGame::setInteractable(Row& row, bool on) {
  for (auto& b : row)
    if (auto* button = b.tryGet()) button->interactable = on;
}

void PairGame::accept(Row& row, int value, bool firstPickFromFirstRow) {
  engine::Button& tapped = *row[static_cast<std::size_t>(value)];
  ++Saysound;
  // The override of pairCompleted has to set Saysound back to 0; otherwise the next pick would
  // count 3 and be spoken, and no later pair would reach the praise.
  if (Saysound == 2) {
    pairCompleted(tapped);
  } else {
    if (auto* catalogue = SoundManagerPlayZone::instance.tryGet()) (catalogue->*row_.speak)(value);
    if (row_.logsFirstRowPicks && firstPickFromFirstRow) engine::log("Value" + std::to_string(value));
  }
  // The button vanishes and catches no more taps.
  if (auto* image = tapped.object().getComponent<engine::Image>()) image->setEnabled(false);
  // An emptied entry makes pickable refuse this item and setInteractable skip it when the row
  // reopens.
  row[static_cast<std::size_t>(value)] = nullptr;
}

void PairGame::CheckColors(int value) {
  if (!pickable(FirstButtonList, value)) return;
  if (!isclicked) {
    accept(FirstButtonList, value, true);
    setInteractable(FirstButtonList, false);
    invoke("maketrue", row_.armingDelay);
    outsidenumber = value;
    return;
  }
  if (value != outsidenumber2) return;
  accept(FirstButtonList, value, false);
  setInteractable(SecondButtonList, true);
  invoke("makefalse", row_.disarmingDelay);
}

void PairGame::CheckColorsSecond(int value) {
  if (!pickable(SecondButtonList, value)) return;
  if (isclicked) {
    if (value != outsidenumber) return;
    accept(SecondButtonList, value, false);
    setInteractable(FirstButtonList, true);
    invoke("makefalse", row_.disarmingDelay);
    return;
  }
  accept(SecondButtonList, value, false);
  setInteractable(SecondButtonList, false);
  invoke("maketrue", row_.armingDelay);
  outsidenumber2 = value;
}

}  // namespace playzone
