/*
 * Builds arithmetic problems, words them, and picks rounds and answer choices from them. A range
 * is clamped, allProblems() lists what it allows, and makeRound() shuffles that pool and spreads
 * its picks over the sizes. Each Problem stores all its numbers plus the hidden slot, so text(),
 * words() and answer() derive from the same fields without solving anything. Randomness comes only
 * from the engine::Random passed in.
 */
#include "math/problems.h"

#include <algorithm>
#include <utility>

#include "engine/time/random.h"

namespace math {

namespace {

struct OperationName {
  const char* name;
  Operation op;
};
constexpr OperationName kNames[] = {
    {"plus", Operation::Plus},     {"minus", Operation::Minus},     {"times", Operation::Times},
    {"divide", Operation::Divide}, {"missing", Operation::Missing}, {"root", Operation::Root},
    {"more", Operation::More},     {"tens", Operation::Tens},       {"count", Operation::Count}};

// Largest number each operation's range may reach (for Times and Divide the
// factors, for Root the root, for Count the dots).
int ceilingOf(Operation op) {
  switch (op) {
    case Operation::Times:
    case Operation::Divide: return 12;
    case Operation::Root: return 10;
    case Operation::Count: return 20;
    default: return 100;
  }
}

const char* symbolOf(const Problem& p) {
  switch (p.op) {
    case Operation::Plus: return "+";
    case Operation::Minus: return "-";
    case Operation::Times: return "×";
    case Operation::Divide: return "÷";
    // render() handles Root, More, Tens and Count itself, so this default serves Missing, where
    // `subtract` picks the sign.
    default: return p.subtract ? "-" : "+";
  }
}

const char* wordOf(const Problem& p) {
  switch (p.op) {
    case Operation::Plus: return "plus";
    case Operation::Minus: return "minus";
    case Operation::Times: return "times";
    case Operation::Divide: return "divided by";
    default: return p.subtract ? "minus" : "plus";
  }
}

// Stores the numbers as given without checking that they agree, so callers must pass a matching
// result.
Problem equation(Operation op, int left, int right, int result, Slot hidden = Slot::Result, bool subtract = false) {
  Problem p;
  p.op = op;
  p.left = left;
  p.right = right;
  p.result = result;
  p.hidden = hidden;
  p.subtract = subtract;
  return p;
}

std::string numberOr(int n, bool show) { return show ? std::to_string(n) : std::string("?"); }

std::string render(const Problem& p, bool solved) {
  // Solving shows every slot; otherwise just the hidden one becomes "?". Missing with 3, 4, 7 and
  // Slot::Right reads "3 + ? = 7", then "3 + 4 = 7".
  const bool showLeft = solved || p.hidden != Slot::Left;
  const bool showRight = solved || p.hidden != Slot::Right;
  const bool showResult = solved || p.hidden != Slot::Result;
  switch (p.op) {
    case Operation::Root: return "√" + std::to_string(p.left) + " = " + numberOr(p.result, showResult);
    case Operation::More:
      return solved ? std::to_string(p.result) + " is more"
                    : std::to_string(p.left) + " or " + std::to_string(p.right) + "?";
    case Operation::Tens:
      // Only the first number is stored and the next two are computed: left 20 reads "20, 30, 40,
      // ?" with result 50.
      return std::to_string(p.left) + ", " + std::to_string(p.left + 10) + ", " + std::to_string(p.left + 20) + ", " +
             numberOr(p.result, showResult);
    case Operation::Count: return solved ? std::to_string(p.result) : std::string("How many?");
    default:
      return numberOr(p.left, showLeft) + " " + symbolOf(p) + " " + numberOr(p.right, showRight) + " = " +
             numberOr(p.result, showResult);
  }
}

void shuffle(std::vector<Problem>& v, engine::Random& random) {
  // Fisher-Yates, swapping each place with one at or below it. The signed index matters: an empty
  // vector starts at -1 and skips the loop.
  for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[random.range(0, i)]);
}

}  // namespace

std::optional<Operation> operationNamed(const std::string& name) {
  for (const auto& n : kNames)
    if (name == n.name) return n.op;
  return std::nullopt;
}

int Problem::answer() const {
  switch (hidden) {
    case Slot::Left: return left;
    case Slot::Right: return right;
    default: return result;
  }
}

std::string Problem::text() const { return render(*this, false); }
std::string Problem::solvedText() const { return render(*this, true); }

// Each string is one entry for MathVoice::clipFor(), so a phrase such as "root of" must stay in
// one piece.
std::vector<std::string> Problem::words(bool solved) const {
  auto n = [](int v) { return std::to_string(v); };
  switch (op) {
    case Operation::Root: {
      std::vector<std::string> w{"root of", n(left)};
      if (solved) w.insert(w.end(), {"equals", n(result)});
      return w;
    }
    case Operation::More:
      if (solved) return {n(result)};
      return {"which is more", n(left), "or", n(right)};
    case Operation::Tens: {
      std::vector<std::string> w{n(left), n(left + 10), n(left + 20)};
      w.push_back(solved ? n(result) : "what comes next");
      return w;
    }
    case Operation::Count:
      if (solved) return {n(result)};
      return {"how many"};
    default: {
      auto part = [&](int v, Slot s) { return solved || hidden != s ? n(v) : std::string("what"); };
      std::vector<std::string> w{part(left, Slot::Left), wordOf(*this), part(right, Slot::Right)};
      // When the result is the unknown, the question ends after the right operand: "3 plus 4". A
      // missing operand needs the rest: "3 plus what equals 7".
      if (solved || hidden != Slot::Result) w.insert(w.end(), {"equals", n(result)});
      return w;
    }
  }
}

std::pair<int, int> Problem::hintGroups() const {
  switch (op) {
    case Operation::Plus: return {left, right};
    case Operation::Minus: return {left, right};
    // One group holding the whole product: 3 × 4 gives 12 dots. Divide likewise shows its dividend
    // undivided.
    case Operation::Times: return {left * right, 0};
    case Operation::Divide: return {left, 0};
    case Operation::Count: return {result, 0};
    default: return {0, 0};
  }
}

ProblemRange clampedRange(ProblemRange r) {
  // Order the bounds before clamping; clamping both to the same limits then keeps low <= high,
  // which the loops in allProblems() rely on.
  if (r.low > r.high) std::swap(r.low, r.high);
  const int ceiling = ceilingOf(r.op);
  r.low = std::clamp(r.low, 0, ceiling);
  r.high = std::clamp(r.high, 0, ceiling);
  // More needs two different numbers, so equal bounds grow by one: 5 to 5 becomes 4 to 5, and 0 to
  // 0 becomes 0 to 1.
  if (r.op == Operation::More && r.high == r.low) r.low > 0 ? --r.low : ++r.high;
  if (r.op == Operation::Count && r.high == 0) r.high = 1;
  // Four numbers ten apart, all inside the range.
  if (r.op == Operation::Tens) {
    // Low stops at 70 so that four tens still fit under 100. For 45 to 50, the first ten is 50 and
    // high rises to 80, giving 50, 60, 70, 80.
    r.low = std::min(r.low, ceiling - 30);
    r.high = std::max(r.high, (r.low + 9) / 10 * 10 + 30);
  }
  return r;
}

std::vector<Problem> allProblems(const ProblemRange& range) {
  // Clamping here means callers may pass a raw range, and it leaves at least one problem for every
  // operation.
  const ProblemRange r = clampedRange(range);
  std::vector<Problem> out;
  switch (r.op) {
    case Operation::Plus:
      // The range limits the sum, not the operands. Sum 5 yields six problems, with 2 + 3 and 3 +
      // 2 counted separately.
      for (int sum = r.low; sum <= r.high; ++sum)
        for (int a = 0; a <= sum; ++a) out.push_back(equation(Operation::Plus, a, sum - a, sum));
      break;
    case Operation::Minus:
      // The range limits the number taken from; b stops at a, so no difference is negative.
      for (int a = r.low; a <= r.high; ++a)
        for (int b = 0; b <= a; ++b) out.push_back(equation(Operation::Minus, a, b, a - b));
      break;
    case Operation::Times:
      for (int a = r.low; a <= r.high; ++a)
        for (int b = r.low; b <= r.high; ++b) out.push_back(equation(Operation::Times, a, b, a * b));
      break;
    case Operation::Divide:
      // Built from divisor and quotient, so the dividend always divides evenly. Both limits are
      // raised to 1 to keep zero out as a divisor and still give 0 ÷ 1 for a range of 0 to 0.
      for (int d = std::max(1, r.low); d <= std::max(1, r.high); ++d)
        for (int q = r.low; q <= r.high; ++q) out.push_back(equation(Operation::Divide, d * q, d, q));
      break;
    case Operation::Missing:
      // a + ? = c with c in the range, and ? - b = c with the unknown in the range.
      for (int c = r.low; c <= r.high; ++c)
        for (int a = 0; a <= c; ++a) out.push_back(equation(Operation::Missing, a, c - a, c, Slot::Right));
      // The unknown is stored on the left: a = 7, b = 2 gives "? - 2 = 5".
      for (int a = r.low; a <= r.high; ++a)
        for (int b = 0; b <= a; ++b) out.push_back(equation(Operation::Missing, a, b, a - b, Slot::Left, true));
      break;
    case Operation::Root:
      // The range limits the root, while the square sits in `left`: k = 7 stores 49 and 7.
      // sizeOf() therefore ranks roots by their squares.
      for (int k = r.low; k <= r.high; ++k) out.push_back(equation(Operation::Root, k * k, 0, k));
      break;
    case Operation::More:
      for (int a = r.low; a <= r.high; ++a)
        for (int b = r.low; b <= r.high; ++b)
          if (a != b) out.push_back(equation(Operation::More, a, b, std::max(a, b)));
      break;
    case Operation::Tens: {
      // Rounds low up to a ten, as clampedRange() does: 45 becomes 50, and 50 stays 50.
      const int first = (r.low + 9) / 10 * 10;
      for (int s = first; s + 30 <= r.high; s += 10) out.push_back(equation(Operation::Tens, s, 10, s + 30));
      break;
    }
    case Operation::Count:
      for (int n = std::max(1, r.low); n <= r.high; ++n) out.push_back(equation(Operation::Count, n, 0, n));
      break;
  }
  return out;
}

// How big a problem looks to a child: its largest number.
int sizeOf(const Problem& p) { return std::max({p.left, p.right, p.result}); }

namespace {

// `n` distinct problems of the shuffled pool spread over its sizes: the k-th
// from the k-th of n equal bands between the smallest and the largest, or
// the unused one nearest to that band when it has none left.
std::vector<Problem> spreadOverSizes(const std::vector<Problem>& pool, std::size_t n) {
  // Needs a pool that is not empty; makeRound() returns early otherwise.
  int smallest = sizeOf(pool.front()), largest = smallest;
  for (const Problem& p : pool) {
    smallest = std::min(smallest, sizeOf(p));
    largest = std::max(largest, sizeOf(p));
  }
  const double span = largest - smallest;
  std::vector<bool> used(pool.size(), false);
  std::vector<int> sizesTaken;
  auto taken = [&](int size) { return std::find(sizesTaken.begin(), sizesTaken.end(), size) != sizesTaken.end(); };
  std::vector<Problem> out;
  for (std::size_t k = 0; k < n; ++k) {
    // With sizes 0 to 10 and n = 5, the band for k = 1 runs from 2 to 4. If all sizes are equal,
    // the span is 0 and every band is that one size.
    const double from = smallest + span * static_cast<double>(k) / static_cast<double>(n);
    const double to = smallest + span * static_cast<double>(k + 1) / static_cast<double>(n);
    // The nearest unused problem; within the band, one of a size not yet in the round first.
    std::size_t best = pool.size();
    double bestGap = 0;
    bool bestFresh = false;
    for (std::size_t i = 0; i < pool.size(); ++i) {
      if (used[i]) continue;
      const double size = sizeOf(pool[i]);
      // Distance to the band, zero inside it and on both edges: for 2 to 4, size 7 has gap 3.
      const double gap = size < from ? from - size : size > to ? size - to : 0;
      const bool fresh = !taken(sizeOf(pool[i]));
      // Distance decides first and a fresh size only breaks ties. Remaining ties keep the earlier
      // entry, which is random because the pool was shuffled.
      if (best == pool.size() || gap < bestGap || (gap == bestGap && fresh && !bestFresh)) {
        best = i;
        bestGap = gap;
        bestFresh = fresh;
      }
      // Nothing later can beat a fresh size inside the band.
      if (gap == 0 && fresh) break;
    }
    // The caller keeps n within the pool's size, so an unused problem is always left and `best` is
    // a valid index.
    used[best] = true;
    sizesTaken.push_back(sizeOf(pool[best]));
    out.push_back(pool[best]);
  }
  // Small to large, so a round starts easy and grows step by step.
  std::stable_sort(out.begin(), out.end(), [](const Problem& a, const Problem& b) { return sizeOf(a) < sizeOf(b); });
  return out;
}

}  // namespace

std::vector<Problem> makeRound(const ProblemRange& range, int count, engine::Random& random) {
  std::vector<Problem> pool = allProblems(range);
  std::vector<Problem> round;
  if (pool.empty() || count <= 0) return round;
  // allProblems() has a fixed order, so without this shuffle equal candidates would be picked the
  // same way every round.
  shuffle(pool, random);
  const std::size_t wanted = static_cast<std::size_t>(count);
  round = spreadOverSizes(pool, std::min(wanted, pool.size()));
  while (round.size() < wanted) {
    int pick = random.range(0, static_cast<int>(pool.size()) - 1);
    // round.back() exists because at least one problem was wanted and the pool has one. Pool
    // entries are distinct, so stepping to the next, wrapping at the end, avoids an immediate
    // repeat.
    if (pool.size() > 1 && pool[pick] == round.back()) pick = (pick + 1) % static_cast<int>(pool.size());
    round.push_back(pool[pick]);
  }
  return round;
}

std::vector<int> choicesFor(const Problem& p, engine::Random& random) {
  const int answer = p.answer();
  std::vector<int> out{answer};
  if (p.op == Operation::More) {
    out = {p.left, p.right};
  } else {
    // Near misses of a times table are its neighbouring lines.
    int step = 1;
    if (p.op == Operation::Tens) step = 10;
    // For 7 × 8 the candidates are 63, 49 and 70 beside 56. A left factor of 0 keeps step 1, since
    // a step of 0 would only produce the answer again.
    if (p.op == Operation::Times && p.left > 1) step = p.left;
    const int offsets[] = {1, -1, 2, -2, 3, -3, 4, 5, 6, 7, 8, 9};
    for (int o : offsets) {
      if (out.size() == 4) break;
      int v = answer + o * step;
      // Answer 7 with step 1 gives 7, 8, 6, 9; answer 0 drops -1 and -2 and gives 0, 1, 2, 3.
      if (v >= 0 && std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    }
  }
  // The right answer was put in first, so the order has to be mixed before it is shown.
  for (int i = static_cast<int>(out.size()) - 1; i > 0; --i) std::swap(out[i], out[random.range(0, i)]);
  return out;
}

}  // namespace math
