/*
 * Edits a child's name through keys drawn on a card. layOut() stores a rectangle for each key, and
 * draw(), tap() and key() work from those stored rectangles, so it has to run before them and
 * again whenever the centre or scale changes. tap() turns a press and release into an edit, with
 * characters going through type(), which applies the length, first-letter and case rules. The
 * pending case turn in otherCase_ links the case key, the letters shown and the next letter typed.
 */
#include "screens/letter_keyboard.h"

#include <cctype>

#include "platform/child_names.h"
#include "screens/palette.h"
#include "screens/panel_controls.h"

namespace screens {

namespace {
using engine::Rect;
using namespace palette;

constexpr engine::Color kEntryPaper{1, 1, 1, 1};
// A key is a unit wide (wider keys several), ten units to a row.
constexpr float kUnit = 86, kGap = 8, kKeyHeight = 84;
}  // namespace

// An empty answer from nameFault() means the name is acceptable. A start text with a fault is
// dropped whole, not repaired, and editing begins from nothing.
LetterKeyboard::LetterKeyboard(std::string start) : text_(platform::nameFault(start).empty() ? std::move(start) : "") {}

// Four rows under the name: ten keys, ten keys, seven letters, hyphen and a
// double delete key, then the case key, a wide space, Cancel and OK.
void LetterKeyboard::layOut(engine::Vec2 c, float s) {
  scale_ = s;
  card_ = {c.x - 450 * s, c.y - 280 * s, 900 * s, 560 * s};
  heading_ = {c.x - 430 * s, c.y + 205 * s, 860 * s, 60 * s};
  entry_ = {c.x - 300 * s, c.y + 128 * s, 600 * s, 72 * s};
  // Places a key by row and by units from the left edge, with y growing upwards. At scale 1, row
  // 0, unit 0 and one unit wide give x = c.x - 426, y = c.y + 28 and a width of 78, because the
  // gap is taken out of the key's own units.
  auto at = [&](int row, float unit, float units) {
    const float left = c.x - 5 * kUnit * s + unit * kUnit * s, centreY = c.y + (70 - 96 * static_cast<float>(row)) * s;
    return Rect{left + kGap / 2 * s, centreY - kKeyHeight / 2 * s, (units * kUnit - kGap) * s, kKeyHeight * s};
  };
  // kKeys has 28 entries, so index 27 lands in row 2, unit 7, and leaves units 8 and 9 to the
  // delete key.
  for (std::size_t k = 0; k < kKeys.size(); ++k) keys_[k] = at(static_cast<int>(k / 10), static_cast<float>(k % 10), 1);
  delete_ = at(2, 8, 2);
  case_ = at(3, 0, 2);
  space_ = at(3, 2, 4);
  cancel_ = at(3, 6, 2);
  ok_ = at(3, 8, 2);
}

bool LetterKeyboard::nextIsCapital() const {
  const bool startOfPart = text_.empty() || text_.back() == ' ' || text_.back() == '-' || text_.back() == '\'';
  // The inequality flips the normal case when the case key is pending: after "Mc" the next letter
  // would be small, but with otherCase_ set it is a capital, giving "McD".
  return startOfPart != otherCase_;
}

void LetterKeyboard::draw(platform::Painter& p, const std::string& heading) const {
  const float s = scale_;
  p.rect({card_.x + 6 * s, card_.y - 8 * s, card_.width, card_.height}, {kInk.r, kInk.g, kInk.b, 0.3f});
  p.rect(card_, kCream);
  p.label(heading, 34 * s, heading_, engine::TextAlignment::MiddleCenter, kInk);
  p.rect(entry_, kEntryPaper);
  // The trailing underscore marks where the next letter goes and disappears once the name is full.
  const std::string shown = text_.size() < platform::kMostNameLetters ? text_ + "_" : text_;
  p.label(shown, 44 * s, entry_, engine::TextAlignment::MiddleCenter, kInk);
  p.label(std::to_string(text_.size()) + "/" + std::to_string(platform::kMostNameLetters), 22 * s,
          {entry_.x + entry_.width + 12 * s, entry_.y, 120 * s, entry_.height}, engine::TextAlignment::MiddleLeft, kInk);
  const bool capital = nextIsCapital();
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    const char c = kKeys[k];
    const char shownKey = platform::isNameLetter(c) && !capital ? static_cast<char>(std::tolower(c)) : c;
    raisedKey(p, keys_[k], kGold, std::string(1, shownKey), 40 * s);
  }
  raisedKey(p, delete_, kGrey, "Delete", 30 * s);
  raisedKey(p, case_, otherCase_ ? kSky : kGrey, "Aa", 34 * s);
  raisedKey(p, space_, kGrey, "space", 30 * s);
  raisedKey(p, cancel_, kRed, "Cancel", 30 * s);
  raisedKey(p, ok_, kGreen, "OK", 40 * s);
}

void LetterKeyboard::type(char c) {
  // A refused character returns before otherCase_ is cleared, so a pending case turn waits for the
  // next accepted one. An accepted space or hyphen uses it up too.
  if (text_.size() >= platform::kMostNameLetters) return;
  // A name begins with a letter; two spaces in a row are one.
  if (!platform::isNameLetter(c) && (text_.empty() || (c == ' ' && text_.back() == ' '))) return;
  if (platform::isNameLetter(c))
    c = nextIsCapital() ? static_cast<char>(std::toupper(c)) : static_cast<char>(std::tolower(c));
  text_ += c;
  otherCase_ = false;
}

// Typed means that an editing key was hit, even if the text stayed the same, as with delete on an
// empty name. Done and Cancelled leave the text as it is for the caller to read or discard.
LetterKeyboard::Press LetterKeyboard::tap(engine::Vec2 from, engine::Vec2 to) {
  if (tappedOn(ok_, from, to)) return Press::Done;
  if (tappedOn(cancel_, from, to)) return Press::Cancelled;
  if (tappedOn(delete_, from, to)) {
    if (!text_.empty()) text_.pop_back();
    otherCase_ = false;
    return Press::Typed;
  }
  if (tappedOn(case_, from, to)) {
    otherCase_ = !otherCase_;
    return Press::Typed;
  }
  if (tappedOn(space_, from, to)) {
    type(' ');
    return Press::Typed;
  }
  for (std::size_t k = 0; k < kKeys.size(); ++k)
    if (tappedOn(keys_[k], from, to)) {
      type(kKeys[k]);
      return Press::Typed;
    }
  return Press::Nothing;
}

Rect LetterKeyboard::key(char letter) const {
  // The cast to unsigned char is needed because toupper() is undefined for negative values. A
  // character without a key gives an empty rectangle.
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (std::size_t k = 0; k < kKeys.size(); ++k)
    if (kKeys[k] == up) return keys_[k];
  return {};
}

}  // namespace screens
