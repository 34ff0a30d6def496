// The grown-ups' letter keyboard: what a run of taps types, as a table.
#include <gtest/gtest.h>

#include <string>

#include "platform/child_names.h"
#include "screens/letter_keyboard.h"

namespace {

// Taps the keys of `keys` in turn: a letter, '-' or '\'' its key, ' ' the
// space, '<' delete, '^' the case key.
screens::LetterKeyboard::Press typeOn(screens::LetterKeyboard& k, const std::string& keys) {
  screens::LetterKeyboard::Press last = screens::LetterKeyboard::Press::Nothing;
  for (char c : keys) {
    const engine::Rect r = c == ' ' ? k.spaceKey() : c == '<' ? k.deleteKey() : c == '^' ? k.caseKey() : k.key(c);
    EXPECT_GT(r.width, 0) << "no key for '" << c << "'";
    const engine::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    last = k.tap(at, at);
  }
  return last;
}

TEST(LetterKeyboard, WhatTapsTypeAsATable) {
  struct Case {
    const char* start;
    const char* keys;
    const char* typed;
  };
  const Case cases[] = {
      {"", "mia", "Mia"},
      {"", "anne-marie", "Anne-Marie"},
      {"", "o'neil", "O'Neil"},
      {"", "jo ann", "Jo Ann"},
      {"", "^mia", "mia"},      // the case key turns the first letter small
      {"", "m^ia", "MIa"},      // and a letter within a name capital, once
      {"", " -'mia", "Mia"},    // nothing but a letter begins a name
      {"", "jo  ann", "Jo Ann"},  // two spaces in a row are one
      {"", "leo<<<<ann", "Ann"},  // delete on an empty name does nothing
      {"", "maximiliannexyz", "Maximilianne"},  // twelve at most
      {"Leo", "<<na", "Lna"},
      {"Leo2", "ann", "Ann"},  // a start that is no name is not kept
  };
  for (const Case& c : cases) {
    screens::LetterKeyboard k{std::string(c.start)};
    k.layOut({640, 360}, 1);

    typeOn(k, c.keys);

    EXPECT_EQ(k.text(), c.typed) << "from \"" << c.start << "\" typing " << c.keys;
    EXPECT_TRUE(platform::nameFault(k.text()).empty()) << k.text();
  }
}

TEST(LetterKeyboard, OkAndCancelEndTheTypingAndAMissIsNothing) {
  screens::LetterKeyboard k;
  k.layOut({640, 360}, 1);
  typeOn(k, "mia");
  const engine::Rect ok = k.okKey(), cancel = k.cancelKey(), m = k.key('M');

  EXPECT_EQ(k.tap({ok.x + 5, ok.y + 5}, {ok.x + 5, ok.y + 5}), screens::LetterKeyboard::Press::Done);
  EXPECT_EQ(k.tap({cancel.x + 5, cancel.y + 5}, {cancel.x + 5, cancel.y + 5}), screens::LetterKeyboard::Press::Cancelled);
  EXPECT_EQ(k.tap({m.x + 5, m.y + 5}, {ok.x + 5, ok.y + 5}), screens::LetterKeyboard::Press::Nothing)
      << "a finger that slides from one key to another types nothing";
  EXPECT_EQ(k.tap({5, 5}, {5, 5}), screens::LetterKeyboard::Press::Nothing);
  EXPECT_EQ(k.text(), "Mia");
}

// At the smallest window's scale every key lies on the card, none meets another.
TEST(LetterKeyboard, TheKeysFitTheCardAndNeverMeet) {
  for (float scale : {450.f / 720, 1.f}) {
    screens::LetterKeyboard k;
    k.layOut({400, 225}, scale);
    std::vector<engine::Rect> keys{k.spaceKey(), k.deleteKey(), k.caseKey(), k.okKey(), k.cancelKey()};
    for (char c = 'A'; c <= 'Z'; ++c) keys.push_back(k.key(c));
    keys.push_back(k.key('-'));
    keys.push_back(k.key('\''));
    const engine::Rect card = k.card();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const engine::Rect& a = keys[i];
      EXPECT_GE(a.height, 50 * scale) << i;
      EXPECT_TRUE(a.x >= card.x && a.y >= card.y && a.x + a.width <= card.x + card.width &&
                  a.y + a.height <= card.y + card.height)
          << "key " << i << " at scale " << scale;
      for (std::size_t j = i + 1; j < keys.size(); ++j) {
        const engine::Rect& b = keys[j];
        EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
            << "keys " << i << " and " << j << " meet";
      }
    }
  }
}

}  // namespace
