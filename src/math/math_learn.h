#pragma once
// The table of a chosen number, line by line: "3 × 4 = 12" (or
// "12 ÷ 3 = 4", or "√16 = 4" for squares) shown as groups of dots, one row
// per group, and spoken. The child steps through the ten lines and may
// choose another number.
#include <vector>

#include "engine/ui/image.h"
#include "math/math_activity.h"

namespace math {

class MathLearn : public MathActivity {
 public:
  static void reflect(engine::ClassBuilder<MathLearn>& c);

  // The number whose table is shown (squares ignore it).
  int number = 2;
  engine::Ref<engine::Text> line;
  engine::Ref<engine::Text> title;
  // A grid of dots, `columns` to a row, row after row; the rows shown are
  // laid out `dotSpacing` apart around `dotsCentre` (anchored positions).
  std::vector<engine::Ref<engine::Image>> dots;
  int columns = 10;
  float dotSpacing = 30;
  engine::Vec2 dotsCentre{0, 0};

  void start() override;

  void Begin();
  void Stop();
  void Next();
  void Previous();
  void Choose(int table);

  int lineNumber() const { return line_; }
  // The problem of the line shown, answer in place.
  Problem shown() const;

 private:
  void show();
  int line_ = 1;
};

}  // namespace math
