#pragma once
// The two pair games (colours, shapes) in one implementation. Two rows of
// buttons show every item once each; the child picks an item in either row
// and then must pick the same item in the other row. The first pick speaks
// the item and locks its row; the partner pick plays the praise, both
// buttons vanish, and the locked row opens again. Arming and disarming go
// through the delayed calls maketrue and makefalse, so taps during a delay
// see the old state.
#include <span>
#include <string_view>
#include <vector>

#include "engine/ui/button.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "playzone/hub/sound_manager_play_zone.h"

namespace playzone {

struct PairRow {
  const char* className;
  void (SoundManagerPlayZone::*speak)(int);
  double armingDelay;
  double disarmingDelay;
  bool logsFirstRowPicks;  // "Value" and the item after a first pick from the first row
};

// Every pair game's row (in pair_game.cpp), in registration order.
std::span<const PairRow> pairRows();
// The row of a pair-game class; a name without a row is a programming error and throws.
const PairRow& pairRow(std::string_view className);

class PairGame : public engine::Component {
 public:
  void CheckColors(int value);
  void CheckColorsSecond(int value);
  void maketrue() { isclicked = true; }
  void makefalse() { isclicked = false; }

  bool armed() const { return isclicked; }
  int picksSincePair() const { return Saysound; }

 protected:
  using Row = std::vector<engine::Ref<engine::Button>>;

  explicit PairGame(const PairRow& row) : row_(row) {}

  template <class T>
  static void reflectPairGame(engine::ClassBuilder<T>& c) {
    using P = PairGame;
    c.field("FirstButtonList", &P::FirstButtonList)
        .field("SecondButtonList", &P::SecondButtonList)
        .op("CheckColors", &P::CheckColors)
        .op("CheckColorsSecond", &P::CheckColorsSecond)
        .op("maketrue", &P::maketrue)
        .op("makefalse", &P::makefalse);
  }

  // The partner pick of a pair; `tapped` is its button, still in its row.
  virtual void pairCompleted(engine::Button& tapped) = 0;

  Row FirstButtonList;
  Row SecondButtonList;
  bool isclicked = false;
  int outsidenumber = 0;
  int outsidenumber2 = 0;
  int Saysound = 0;

 private:
  // The tap names an item of both rows whose button in its own row is still there.
  bool pickable(const Row& row, int value) const;
  void accept(Row& row, int value, bool firstPickFromFirstRow);
  static void setInteractable(Row& row, bool on);

  const PairRow& row_;
};

}  // namespace playzone
