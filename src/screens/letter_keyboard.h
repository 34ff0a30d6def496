#pragma once
// The grown-ups' on-screen keyboard for a child's name, drawn over the
// progress page as the gate's keypad is over the game: big keys for A to Z,
// hyphen and apostrophe, space, delete, a key that turns the next letter's
// case, OK and Cancel. Taps come through the same pointer input as the gate's,
// so a mouse and a finger type alike. A letter is a capital at the start of
// the name and of each part of it (after a space, hyphen or apostrophe) and
// small elsewhere; the case key turns the next one the other way. Nothing
// that would break the name rules can be typed: no more than the longest
// name, and nothing but a letter first.
#include <array>
#include <string>

#include "engine/core/math.h"
#include "platform/painter.h"

namespace screens {

class LetterKeyboard {
 public:
  explicit LetterKeyboard(std::string start = {});

  // A 900 x 560 card (times `scale`, as wide as the grown-ups' panel) centred on `centre`.
  void layOut(engine::Vec2 centre, float scale);
  // `heading` says whose name it is ("A name for the cat").
  void draw(platform::Painter& p, const std::string& heading) const;

  enum class Press { Nothing, Typed, Done, Cancelled };
  // A tap that began at `from` and ended at `to`, both on the same key.
  Press tap(engine::Vec2 from, engine::Vec2 to);

  const std::string& text() const { return text_; }
  // Where the keys are: `letter` is 'A' to 'Z', '-' or '\''.
  engine::Rect key(char letter) const;
  engine::Rect spaceKey() const { return space_; }
  engine::Rect deleteKey() const { return delete_; }
  engine::Rect caseKey() const { return case_; }
  engine::Rect okKey() const { return ok_; }
  engine::Rect cancelKey() const { return cancel_; }
  engine::Rect card() const { return card_; }

 private:
  // Letters, then hyphen and apostrophe, as the rows lay them out.
  static constexpr std::array<char, 28> kKeys{'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 'A', 'S', 'D', 'F',
                                              'G', 'H', 'J', 'K', 'L', '\'', 'Z', 'X', 'C', 'V', 'B', 'N', 'M', '-'};
  bool nextIsCapital() const;
  void type(char c);

  std::string text_;
  bool otherCase_ = false;
  float scale_ = 1;
  engine::Rect card_, heading_, entry_, space_, delete_, case_, ok_, cancel_;
  std::array<engine::Rect, kKeys.size()> keys_{};
};

}  // namespace screens
