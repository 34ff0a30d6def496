/*
 * Steps through the ten lines of a times, divide or squares table, showing each as text and rows
 * of dots and speaking it. The state is `number` and line_: Begin, Next, Previous and Choose
 * change it, then call show() and speak. The text and the speech both come from shown(), so they
 * agree.
 */
#include "math/math_learn.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace math {

namespace {
constexpr int kLines = 10;
constexpr int kLargestTable = 10;
// Rows stand further apart than dots in a row, so each group reads as one.
constexpr float kGroupGap = 1.3f;
}  // namespace

void MathLearn::reflect(engine::ClassBuilder<MathLearn>& c) {
  reflectActivity(c);
  c.field("number", &MathLearn::number)
      .field("line", &MathLearn::line)
      .field("title", &MathLearn::title)
      .field("dots", &MathLearn::dots)
      .field("columns", &MathLearn::columns)
      .field("dotSpacing", &MathLearn::dotSpacing)
      .field("dotsCentre", &MathLearn::dotsCentre)
      .op("Begin", &MathLearn::Begin)
      .op("Stop", &MathLearn::Stop)
      .op("Next", &MathLearn::Next)
      .op("Previous", &MathLearn::Previous)
      .op("Choose", &MathLearn::Choose);
}

void MathLearn::start() {
  // The scene may hold any number; Begin() does not check it again, so the limit of 1 to 10 is set
  // here.
  number = std::clamp(number, 1, kLargestTable);
  hideResult();
  show();
}

Problem MathLearn::shown() const {
  Problem p;
  const int k = line_;
  switch (range().op) {
    case Operation::Divide: p = {Operation::Divide, false, number * k, number, k}; break;
    case Operation::Root: p = {Operation::Root, false, k * k, 0, k}; break;
    default: p = {Operation::Times, false, number, k, number * k}; break;
  }
  return p;
}

// Row r is the r-th group: k groups of the table's number (k groups of k for squares).
void MathLearn::show() {
  const Problem p = shown();
  setText(line, p.solvedText());
  const bool squares = p.op == Operation::Root;
  setText(title, squares ? std::string("Squares") : "Table of " + std::to_string(number));
  const int rows = line_;
  const int perRow = squares ? line_ : number;
  // At least 1, because the dot index is divided by it below: with 10 columns, dot 23 is row 2,
  // column 3.
  const int width = std::max(1, columns);
  for (std::size_t i = 0; i < dots.size(); ++i) {
    engine::Image* dot = dots[i].tryGet();
    if (!dot) continue;
    const int r = static_cast<int>(i) / width, c = static_cast<int>(i) % width;
    const bool shown = r < rows && c < perRow;
    dot->object().setActive(shown);
    if (!shown) continue;
    // Centres the group on dotsCentre: four dots 30 apart stand at -45, -15, 15 and 45. Row 0 gets
    // the largest y.
    if (auto* rect = dot->rectTransform())
      rect->setAnchoredPosition(
          {dotsCentre.x + (static_cast<float>(c) - static_cast<float>(perRow - 1) / 2) * dotSpacing,
           dotsCentre.y + (static_cast<float>(rows - 1) / 2 - static_cast<float>(r)) * dotSpacing * kGroupGap});
  }
}

void MathLearn::Begin() {
  line_ = 1;
  show();
  speak(shown().words(true), {}, opening());
}

void MathLearn::Stop() { hush(); }

void MathLearn::Next() {
  line_ = line_ % kLines + 1;
  show();
  speak(shown().words(true));
}

void MathLearn::Previous() {
  line_ = line_ == 1 ? kLines : line_ - 1;
  show();
  speak(shown().words(true));
}

void MathLearn::Choose(int table) {
  // A number outside the tables is ignored, and the current table and line stay.
  if (table < 1 || table > kLargestTable) return;
  number = table;
  line_ = 1;
  show();
  speak(shown().words(true));
}

}  // namespace math
