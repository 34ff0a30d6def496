#pragma once
// Problems for young children: the four operations, missing numbers
// (3 + ? = 7, ? - 2 = 5), perfect squares, which of two numbers is more,
// counting on by tens and counting dots. A round draws from every distinct
// problem its range allows, without repeats while they last; results always
// fit the range (never negative, division always whole, never by zero).
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Random;
}

namespace math {

enum class Operation { Plus, Minus, Times, Divide, Missing, Root, More, Tens, Count };

// The scene's name for an operation ("plus", "minus", "times", "divide",
// "missing", "root", "more", "tens", "count"); nullopt for any other.
std::optional<Operation> operationNamed(const std::string& name);

// Which number of `left op right = result` the child finds.
enum class Slot { Left, Right, Result };

struct Problem {
  Operation op = Operation::Plus;
  // For Missing, `subtract` tells "left - right = result" from "left + right = result".
  bool subtract = false;
  int left = 0;
  int right = 0;
  int result = 0;
  Slot hidden = Slot::Result;

  int answer() const;
  // What the child reads: "3 + 4 = ?", "? - 2 = 5", "√49 = ?", "7 or 4?", "10, 20, 30, ?", "How many?".
  std::string text() const;
  // The same with the answer in place of the "?".
  std::string solvedText() const;
  // The words to speak, as voice names: numbers as decimal strings, then
  // "plus", "minus", "times", "divided by", "equals", "what", "root of",
  // "which is more", "or", "what comes next", "how many".
  std::vector<std::string> words(bool solved) const;
  // Dots a picture hint shows: the first group and the second (0 when none).
  // Minus shows the left group with the right part taken away.
  std::pair<int, int> hintGroups() const;

  bool operator==(const Problem&) const = default;
};

struct ProblemRange {
  Operation op = Operation::Plus;
  int low = 0;
  int high = 10;
};

// The bounds a range is held to, whatever the scene says: numbers up to 100,
// factors and divisors up to 12, roots up to 10, up to 20 dots to count.
ProblemRange clampedRange(ProblemRange range);

// Every distinct problem of the range, in a fixed order.
std::vector<Problem> allProblems(const ProblemRange& range);

// How big a problem looks to a child: its largest number.
int sizeOf(const Problem& p);

// `count` problems: distinct while the range has enough, then repeats drawn
// at random (never the one just before, when there is a choice). The
// distinct ones are spread over the range's sizes and come small to large.
std::vector<Problem> makeRound(const ProblemRange& range, int count, engine::Random& random);

// Four answers to choose from (two for "which is more"): the right one and
// near misses that are never negative, in random order, all different.
std::vector<int> choicesFor(const Problem& problem, engine::Random& random);

}  // namespace math
