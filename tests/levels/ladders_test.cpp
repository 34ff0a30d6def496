// The ladders as a table: every family's rungs run 1, 2, ... without gaps,
// every level says what it changes, and the runs that move are sensible.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "levels/ladders.h"

namespace {

TEST(Ladders, EveryLadderIsWellFormed) {
  std::set<std::string> families;
  for (const auto& l : levels::ladders()) {
    SCOPED_TRACE(std::string(l.family));
    EXPECT_TRUE(families.insert(std::string(l.family)).second) << "family listed twice";
    EXPECT_FALSE(l.title.empty());
    ASSERT_GE(l.top(), 2) << "a ladder of one level moves nowhere";
    EXPECT_GE(l.upAfter, 2) << "one lucky round should not move a child up";
    EXPECT_GE(l.downAfter, l.upAfter) << "misses move down no faster than successes move up";
    float last = 0;
    for (int i = 0; i < l.top(); ++i) {
      const auto& r = l.rungs[static_cast<std::size_t>(i)];
      EXPECT_EQ(r.level, i + 1);
      EXPECT_FALSE(r.change.empty());
      EXPECT_GT(r.amount, last) << "each level asks more than the one below";
      last = r.amount;
    }
  }
}

// The families and what each level changes, as a grown-up reads them.
struct LadderRow {
  const char* family;
  std::vector<float> amounts;
};

TEST(Ladders, FamiliesAndTheirAmounts) {
  const std::vector<LadderRow> rows{
      {"slidingpuzzle", {3, 4}},
      {"letterballoons", {1, 2}},
      {"findthecar", {1, 2}},
      {"picturepuzzles", {2, 4, 9}},
      {"math", {1, 2, 5}},
      {"pairs", {1, 2}},
      {"shapesorting", {1, 2}},
      {"counting", {9, 19, 20}},
      {"letters", {1, 2, 3}},
      {"numbers", {1, 2, 3}},
      {"shapeboard", {1, 2, 3}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.family);
    const levels::Ladder* l = levels::ladder(row.family);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->top(), static_cast<int>(row.amounts.size()));
    for (std::size_t i = 0; i < row.amounts.size(); ++i) EXPECT_FLOAT_EQ(l->rungs[i].amount, row.amounts[i]);
  }
  EXPECT_EQ(levels::ladder("no such family"), nullptr);
}

TEST(Ladders, LevelsOutsideTheLadderAreHeldToIt) {
  const levels::Ladder& l = *levels::ladder("math");
  EXPECT_EQ(l.rung(0).level, 1);
  EXPECT_EQ(l.rung(-7).level, 1);
  EXPECT_EQ(l.rung(99).level, l.top());
}

}  // namespace
