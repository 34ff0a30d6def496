#include "levels/ladders.h"

#include <algorithm>
#include <array>

namespace levels {

namespace {
// Amounts: tiles a side of the sliding puzzle.
constexpr std::array<Rung, 2> kSlidingPuzzle{{
    {1, "8 tiles, three by three", 3},
    {2, "15 tiles, four by four", 4},
}};
// Amounts: the pieces of the picture the series starts at (the first with at least as many).
constexpr std::array<Rung, 3> kPicturePuzzles{{
    {1, "from the 2-piece picture on, as drawn", 2},
    {2, "from the 4-piece picture on", 4},
    {3, "the 9-piece picture only", 9},
}};
// Amounts: 1 the alphabet's order, 2 any order.
constexpr std::array<Rung, 2> kLetterBalloons{{
    {1, "the letters from A to Z in order", 1},
    {2, "the letters in any order", 2},
}};
// Amounts: 1 the question picture stays, 2 it goes after a few seconds.
constexpr std::array<Rung, 2> kFindTheCar{{
    {1, "the car to find stays in view", 1},
    {2, "the car to find goes after 3 seconds: found from memory", 2},
}};
// Amounts: 1 the bottom row as drawn, 2 the bottom row in a new order each time the board opens.
constexpr std::array<Rung, 2> kPairs{{
    {1, "the bottom row in the order it is drawn", 1},
    {2, "the bottom row in a new order every time", 2},
}};
// Amounts: 1 the outlines in the board's order, 2 in a new order each time the board opens.
constexpr std::array<Rung, 2> kShapeSorting{{
    {1, "the outlines one after another in the board's order", 1},
    {2, "the outlines in a new order every time", 2},
}};
// Amounts: how far the numbers reach, as a factor on the range the activity is drawn with.
constexpr std::array<Rung, 3> kMath{{
    {1, "numbers as far as the activity starts", 1},
    {2, "numbers twice as far", 2},
    {3, "numbers five times as far", 5},
}};
// Amounts: the highest count among the nine stages of the counting game.
constexpr std::array<Rung, 3> kCounting{{
    {1, "1 to 9 ducks in a row", 9},
    {2, "11 to 19 ducks: ten in a row and the rest beneath", 19},
    {3, "4 to 20 ducks in pairs, counted two at a time", 20},
}};
// Amounts: 1 the board as drawn, 2 the second set of cards, 3 "find it" rounds on the drawn cards.
constexpr std::array<Rung, 3> kLetterBoard{{
    {1, "capital letters to tap and hear", 1},
    {2, "small letters to tap and hear", 2},
    {3, "find the letter the board asks for", 3},
}};
constexpr std::array<Rung, 3> kNumberBoard{{
    {1, "the numbers 1 to 10 to tap and hear", 1},
    {2, "the numbers 11 to 20 to tap and hear", 2},
    {3, "find the number the board asks for, 1 to 10", 3},
}};
constexpr std::array<Rung, 3> kShapeBoard{{
    {1, "coloured shapes to tap and hear", 1},
    {2, "the shapes as outlines only, to tap and hear", 2},
    {3, "find the shape the board asks for", 3},
}};

// A run of rounds moves a level; misses move down more slowly than successes
// move up, so one bad day does not undo a week.
constexpr std::array<Ladder, 11> kLadders{{
    {"findthecar", "Find the car", 2, 3, kFindTheCar},
    {"letterballoons", "Letter balloons", 2, 3, kLetterBalloons},
    {"slidingpuzzle", "Sliding puzzle", 2, 3, kSlidingPuzzle},
    {"picturepuzzles", "Picture puzzles", 2, 3, kPicturePuzzles},
    {"math", "Math", 2, 3, kMath},
    {"pairs", "Pairs", 2, 3, kPairs},
    {"shapesorting", "Shape sorting", 2, 3, kShapeSorting},
    {"counting", "Counting", 2, 3, kCounting},
    {"letters", "Letter board", 2, 3, kLetterBoard},
    {"numbers", "Number board", 2, 3, kNumberBoard},
    {"shapeboard", "Shape board", 2, 3, kShapeBoard},
}};
}  // namespace

const Rung& Ladder::rung(int level) const {
  const int held = std::clamp(level, 1, top());
  return rungs[static_cast<std::size_t>(held - 1)];
}

std::span<const Ladder> ladders() { return kLadders; }

const Ladder* ladder(std::string_view family) {
  for (const auto& l : kLadders)
    if (l.family == family) return &l;
  return nullptr;
}

}  // namespace levels
