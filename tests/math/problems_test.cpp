/*
 * Checks arithmetic problems, the rounds drawn from them, their texts, their answer choices and
 * the star rating. One table of ranges drives two of the tests: a range's complete problem list is
 * compared with a hand count, and rounds drawn from many seeds are held against a rule checker
 * that returns the broken rule as text. Those counts tell problems apart by their written form, so
 * two that read the same count as one. Generators start from fixed seeds, so each run draws the
 * same rounds.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/time/random.h"
#include "math/problems.h"
#include "math/round_score.h"

namespace math::test {
namespace {

// Joins both texts because neither is enough to tell two problems apart. Every count asks "How
// many?", and only the solved form differs; "3 + ? = 7" and "? + 4 = 7" are both solved as "3 + 4
// = 7".
std::string show(const Problem& p) { return p.text() + " -> " + p.solvedText(); }

// Every rule a problem of the range must keep; "" when it keeps them all.
std::string broken(const Problem& p, const ProblemRange& r) {
  auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  // Comes before the per-operation rules because some of them leave a gap: Plus compares only the
  // sum with the range, so -1 + 5 = 4 would pass there, and Missing compares only with the upper
  // bound.
  if (p.left < 0 || p.right < 0 || p.result < 0) return "a negative number";
  switch (r.op) {
    case Operation::Plus:
      if (p.left + p.right != p.result) return "wrong sum";
      if (!in(p.result, r.low, r.high)) return "sum outside the range";
      break;
    case Operation::Minus:
      if (p.left - p.right != p.result) return "wrong difference";
      // The range bounds the number taken from, not the difference. With 5..20, 5 - 5 = 0 is
      // therefore a valid problem although 0 lies below the range.
      if (!in(p.left, r.low, r.high)) return "first number outside the range";
      break;
    case Operation::Times:
      if (p.left * p.right != p.result) return "wrong product";
      if (!in(p.left, r.low, r.high) || !in(p.right, r.low, r.high)) return "factor outside the range";
      break;
    case Operation::Divide:
      // Has to come before the multiplication check, which 0 ÷ 0 = 1 would pass, since 0 * 1 is 0.
      if (p.right == 0) return "division by zero";
      if (p.right * p.result != p.left) return "not a whole quotient";
      if (!in(p.result, r.low, r.high)) return "quotient outside the range";
      break;
    case Operation::Missing:
      // The subtract flag decides which equation the three numbers must satisfy: 7 - 2 = 5 with
      // it, 3 + 4 = 7 without it.
      if ((p.subtract ? p.left - p.right : p.left + p.right) != p.result) return "equation does not hold";
      if (p.hidden == Slot::Result) return "nothing missing";
      // Only the upper bound applies here, to the largest of the three numbers. Parts may be
      // smaller than the range's low end.
      if (std::max({p.left, p.right, p.result}) > r.high) return "number above the range";
      break;
    case Operation::Root:
      // The number under the root is held to 100 as well, so a root above 10 fails whatever the
      // range allows.
      if (p.result * p.result != p.left || !in(p.result, r.low, r.high) || p.left > 100) return "not a perfect square";
      break;
    case Operation::More:
      // Equal numbers are refused because the question would have no answer. The result must
      // repeat the larger of the two.
      if (p.left == p.right || p.result != std::max(p.left, p.right)) return "no larger number";
      if (!in(p.left, r.low, r.high) || !in(p.right, r.low, r.high)) return "number outside the range";
      break;
    case Operation::Tens:
      // Three tens are shown and the fourth is asked, hence the 30: 20, 30, 40 leads to 50. Start
      // and answer must both lie in the range, which also covers the two terms between them.
      if (p.left % 10 != 0 || p.result != p.left + 30 || !in(p.left, r.low, r.high) || !in(p.result, r.low, r.high))
        return "not counting by tens inside the range";
      break;
    case Operation::Count:
      if (!in(p.result, 1, 20) || !in(p.result, r.low, r.high)) return "dots outside the range";
      break;
  }
  // A Missing problem that hides its result has already been turned away in the switch, so one
  // that gets here hides an operand as it must. Every other operation has to hide the result.
  if (p.op == Operation::Missing || p.hidden == Slot::Result) return "";
  return "hides a number that is not the result";
}

struct RangeCase {
  const char* name;
  ProblemRange range;
  // Two counts worked out: sums 10 to 20 have 11 + 12 + ... + 21 = 176 pairs, and missing 3..20
  // has 4 + 5 + ... + 21 = 225 sums, doubled to 450 because either half can be hidden.
  std::size_t distinct;  // the range's different problems, counted by hand
};
// Plus: a sum s has s + 1 pairs; minus: a first number a has a + 1; missing:
// both halves of a plus; more: ordered pairs of different numbers; tens: the
// starts s with s + 30 still in the range.
const RangeCase kRanges[] = {
    {"plus 0..10", {Operation::Plus, 0, 10}, 66},        {"plus 10..20", {Operation::Plus, 10, 20}, 176},
    {"minus 0..10", {Operation::Minus, 0, 10}, 66},      {"minus 5..20", {Operation::Minus, 5, 20}, 216},
    {"times 1..10", {Operation::Times, 1, 10}, 100},     {"times 0..3", {Operation::Times, 0, 3}, 16},
    {"divide 1..10", {Operation::Divide, 1, 10}, 100},   {"divide 0..2", {Operation::Divide, 0, 2}, 6},
    {"missing 0..10", {Operation::Missing, 0, 10}, 132}, {"missing 3..20", {Operation::Missing, 3, 20}, 450},
    {"root 1..10", {Operation::Root, 1, 10}, 10},        {"root 0..3", {Operation::Root, 0, 3}, 4},
    {"more 0..20", {Operation::More, 0, 20}, 420},       {"more 4..5", {Operation::More, 4, 5}, 2},
    {"tens 0..100", {Operation::Tens, 0, 100}, 8},       {"tens 20..60", {Operation::Tens, 20, 60}, 2},
    {"count 1..20", {Operation::Count, 1, 20}, 20},      {"count 1..4", {Operation::Count, 1, 4}, 4},
};

TEST(Problems, EveryRoundOverManySeedsKeepsItsRangeAndRepeatsOnlyWhenItMust) {
  for (const auto& c : kRanges) {
    const std::size_t distinct = c.distinct;
    // A set of texts, so a problem listed twice adds one to the count, not two.
    std::set<std::string> all;
    for (const Problem& p : allProblems(c.range)) all.insert(show(p));
    ASSERT_EQ(all.size(), distinct) << c.name;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
      engine::Random random(seed);

      std::vector<Problem> round = makeRound(c.range, 10, random);

      ASSERT_EQ(round.size(), 10u) << c.name;
      std::set<std::string> seen;
      for (std::size_t i = 0; i < round.size(); ++i) {
        const Problem& p = round[i];
        ASSERT_EQ(broken(p, c.range), "") << c.name << " seed " << seed << ": " << show(p);
        seen.insert(show(p));
        // With a single possible problem, neighbours could not differ. A range with two, such as
        // more 4..5, passes only when its ten problems strictly alternate.
        if (i > 0 && distinct > 1) {
          EXPECT_FALSE(p == round[i - 1]) << c.name << " seed " << seed << " twice running";
        }
      }
      // A small range must be used up before it repeats: root 0..3 has to show all four of its
      // problems among the ten, while plus 0..10 has to show ten different ones.
      EXPECT_EQ(seen.size(), std::min<std::size_t>(10, distinct)) << c.name << " seed " << seed;
    }
  }
}

// A round starts small and grows a step at a time: no problem is more than
// two bands (of the range split into as many bands as the round has
// problems) bigger than the one before, and the first lies in the lowest two.
TEST(Problems, ARoundGrowsGraduallyFromSmallProblems) {
  struct Case {
    ProblemRange range;
    int count;
  };
  const Case cases[] = {{{Operation::Plus, 0, 20}, 5},  {{Operation::Plus, 0, 20}, 10}, {{Operation::Plus, 0, 10}, 10},
                        {{Operation::Minus, 0, 20}, 5}, {{Operation::Times, 1, 10}, 10}, {{Operation::Divide, 1, 10}, 10},
                        {{Operation::Missing, 0, 20}, 5}, {{Operation::More, 0, 20}, 5}, {{Operation::Tens, 0, 100}, 5},
                        {{Operation::Count, 1, 20}, 10}, {{Operation::Root, 1, 10}, 5}};
  for (const Case& c : cases) {
    std::vector<Problem> all = allProblems(c.range);
    int smallest = sizeOf(all.front()), largest = smallest;
    for (const Problem& p : all) {
      smallest = std::min(smallest, sizeOf(p));
      largest = std::max(largest, sizeOf(p));
    }
    // Kept as a double because the limits below depend on the fraction. Sizes from 1 to 20 over
    // ten problems give a band of 1.9 and a largest step of 4.8; whole-number division would cut
    // that step to 3.
    const double band = static_cast<double>(largest - smallest) / c.count;
    std::set<int> sizes;
    for (const Problem& p : all) sizes.insert(sizeOf(p));
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      engine::Random random(seed);
      std::vector<Problem> round = makeRound(c.range, c.count, random);
      ASSERT_EQ(round.size(), static_cast<std::size_t>(c.count));
      EXPECT_LE(sizeOf(round[0]), smallest + 2 * band + 1) << show(round[0]) << " opens the round, seed " << seed;
      // Where the range has sizes enough, no two problems of the round are of one size.
      std::set<int> inRound;
      for (const Problem& p : round) inRound.insert(sizeOf(p));
      if (sizes.size() >= round.size()) EXPECT_EQ(inRound.size(), round.size()) << "seed " << seed;
      for (std::size_t i = 1; i < round.size(); ++i) {
        // Equal sizes in a row are accepted, which ranges with fewer sizes than problems need;
        // only a step down fails.
        EXPECT_GE(sizeOf(round[i]), sizeOf(round[i - 1])) << show(round[i - 1]) << " then " << show(round[i]);
        EXPECT_LE(sizeOf(round[i]) - sizeOf(round[i - 1]), 2 * band + 1)
            << show(round[i - 1]) << " then " << show(round[i]) << ", seed " << seed;
      }
    }
  }
}

TEST(Problems, ASeedGivesTheSameRoundAndAnotherSeedAnother) {
  // Two generators share seed 7 instead of one being used twice, so draws made for the first round
  // cannot influence the second.
  engine::Random a(7), b(7), c(8);
  ProblemRange r{Operation::Plus, 0, 20};

  auto first = makeRound(r, 10, a);
  auto again = makeRound(r, 10, b);
  auto other = makeRound(r, 10, c);

  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST(Problems, RangesAreHeldToWhatYoungChildrenMeet) {
  struct Case {
    ProblemRange in;
    int low, high;
  } cases[] = {
      {{Operation::Plus, 20, 5}, 5, 20},     {{Operation::Plus, -10, 5000}, 0, 100},
      {{Operation::Times, 0, 1000}, 0, 12},  {{Operation::Root, 3, 50}, 3, 10},
      {{Operation::Count, 0, 0}, 0, 1},      {{Operation::More, 7, 7}, 6, 7},
      {{Operation::Tens, 90, 100}, 70, 100},
  };
  for (const auto& c : cases) {
    ProblemRange r = clampedRange(c.in);
    EXPECT_EQ(r.low, c.low) << c.in.low << ".." << c.in.high;
    EXPECT_EQ(r.high, c.high) << c.in.low << ".." << c.in.high;
    // Passes the raw range, not the clamped one, so listing problems must itself cope with bounds
    // such as 20..5.
    EXPECT_FALSE(allProblems(c.in).empty());
  }
}

TEST(Problems, TextsAndSpokenWords) {
  struct Case {
    // The values run operation, subtract, left, right, result, hidden slot. Leaving the last one
    // out asks for the result, as the text "3 + 4 = ?" shows.
    Problem p;
    const char* text;
    const char* solved;
    std::vector<std::string> words;
  } cases[] = {
      {{Operation::Plus, false, 3, 4, 7}, "3 + 4 = ?", "3 + 4 = 7", {"3", "plus", "4"}},
      {{Operation::Minus, false, 9, 2, 7}, "9 - 2 = ?", "9 - 2 = 7", {"9", "minus", "2"}},
      {{Operation::Times, false, 3, 5, 15}, "3 × 5 = ?", "3 × 5 = 15", {"3", "times", "5"}},
      {{Operation::Divide, false, 12, 3, 4}, "12 ÷ 3 = ?", "12 ÷ 3 = 4", {"12", "divided by", "3"}},
      {{Operation::Missing, false, 3, 4, 7, Slot::Right},
       "3 + ? = 7",
       "3 + 4 = 7",
       {"3", "plus", "what", "equals", "7"}},
      {{Operation::Missing, true, 7, 2, 5, Slot::Left},
       "? - 2 = 5",
       "7 - 2 = 5",
       {"what", "minus", "2", "equals", "5"}},
      {{Operation::Root, false, 49, 0, 7}, "√49 = ?", "√49 = 7", {"root of", "49"}},
      {{Operation::More, false, 7, 4, 7}, "7 or 4?", "7 is more", {"which is more", "7", "or", "4"}},
      {{Operation::Tens, false, 20, 10, 50}, "20, 30, 40, ?", "20, 30, 40, 50", {"20", "30", "40", "what comes next"}},
      {{Operation::Count, false, 6, 0, 6}, "How many?", "6", {"how many"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.p.text(), c.text);
    EXPECT_EQ(c.p.solvedText(), c.solved);
    EXPECT_EQ(c.p.words(false), c.words) << c.text;
  }
  Problem plus{Operation::Plus, false, 3, 4, 7};
  // With true the words go on through the answer; with false, as in the loop above, they stop
  // where the question does.
  EXPECT_EQ(plus.words(true), (std::vector<std::string>{"3", "plus", "4", "equals", "7"}));
  EXPECT_EQ(plus.answer(), 7);
  // The answer is the hidden number, here the 7 on the left, and not the result field, which holds
  // 5.
  EXPECT_EQ((Problem{Operation::Missing, true, 7, 2, 5, Slot::Left}).answer(), 7);
}

TEST(Problems, ChoicesHoldTheAnswerAndNearMissesNeverNegative) {
  for (const auto& c : kRanges)
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
      engine::Random random(seed);
      for (const Problem& p : makeRound(c.range, 10, random)) {
        std::vector<int> choices = choicesFor(p, random);

        // A comparison can only offer its own two numbers; the other operations offer four
        // choices.
        EXPECT_EQ(choices.size(), p.op == Operation::More ? 2u : 4u) << show(p);
        EXPECT_EQ(std::count(choices.begin(), choices.end(), p.answer()), 1) << show(p);
        EXPECT_EQ(std::set<int>(choices.begin(), choices.end()).size(), choices.size()) << show(p);
        // Matters for answers near zero: around an answer of 1, a near miss two lower would be -1.
        EXPECT_TRUE(std::all_of(choices.begin(), choices.end(), [](int v) { return v >= 0; })) << show(p);
      }
    }
}

TEST(Problems, NamesOfOperations) {
  // Names are matched with their case, and an unknown or empty name gives no value instead of a
  // default operation.
  EXPECT_EQ(operationNamed("divide"), Operation::Divide);
  EXPECT_EQ(operationNamed("tens"), Operation::Tens);
  EXPECT_EQ(operationNamed("Divide"), std::nullopt);
  EXPECT_EQ(operationNamed(""), std::nullopt);
}

TEST(RoundScore, StarsNeverFewerThanOne) {
  // The table pins the steps: 9 of 10 still earns three stars, 6 of 10 two and 5 of 10 one. A
  // round without problems also earns one, though its share of right answers would be a division
  // by zero.
  struct Case {
    int right, problems, stars;
  } cases[] = {{10, 10, 3}, {9, 10, 3}, {8, 10, 2}, {6, 10, 2}, {5, 10, 1}, {0, 10, 1}, {12, 12, 3}, {0, 0, 1}};
  for (const auto& c : cases) EXPECT_EQ(starsFor(c.right, c.problems), c.stars) << c.right << " of " << c.problems;
}

}  // namespace
}  // namespace math::test
