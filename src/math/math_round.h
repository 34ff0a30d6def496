#pragma once
// A round of problems, one at a time: answered on a number pad (practice,
// exam), by one of four answers (quiz, test), or by popping the balloon that
// carries the answer (play). A right answer is praised with a sound, the
// whole sentence spoken and a little pop; a wrong one gets a gentle "try
// again", said and shown (the sign, the chosen answer faded), and after two
// the answer is shown, its button pops, and it is said; the round goes on:
// a wrong answer never ends a round. At the end come the stars.
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "math/math_activity.h"

namespace math {

class MathRound : public MathActivity {
 public:
  static void reflect(engine::ClassBuilder<MathRound>& c);

  // Problems in a round, 1 to 100.
  int problems = 10;
  engine::Ref<engine::Text> question;
  // The digits typed on the pad.
  engine::Ref<engine::Text> entry;
  engine::Ref<engine::Text> progress;
  // Choice buttons; each shows its number in a Text on it or below it.
  std::vector<engine::Ref<engine::RectTransform>> choices;
  // Choices rise from riseFrom to riseTo at riseSpeed units a second, and start again.
  bool floating = false;
  float riseFrom = -460, riseTo = 460, riseSpeed = 70;
  // Dots that count out small problems.
  std::vector<engine::Ref<engine::Image>> hintDots;
  engine::Color hintColor{1, 0.35f, 0.37f, 1}, hintOtherColor{0.23f, 0.53f, 1, 1};
  // What pops on a right answer.
  engine::Ref<engine::RectTransform> cheer;
  // The gentle sign a wrong answer shows until the next answer or problem.
  engine::Ref<engine::SceneObject> tryAgainSign;

  void start() override;
  void update() override;

  void Begin();
  void Stop();
  void Digit(int digit);
  void Erase();
  void Submit();
  void Choose(int index);
  void Repeat();

  bool running() const { return running_; }
  bool waiting() const { return waiting_; }
  int index() const { return index_; }
  int rightFirstTime() const { return right_; }
  const Problem& current() const { return round_.at(static_cast<std::size_t>(index_)); }
  const std::vector<int>& choiceValues() const { return values_; }

 private:
  void show();
  void answer(int value);
  void showHint(const Problem& p);
  void hideHint();
  void setChoiceLabels();
  void celebrate(int chosen);
  void showAnswer();
  void showSign(bool shown);
  // The choice button showing `value`, nullptr when none does.
  engine::RectTransform* choiceShowing(int value) const;
  engine::Routine moveOn(double atLeast);
  void next();

  std::vector<Problem> round_;
  std::vector<int> values_;
  std::vector<engine::Vec2> choiceHomes_;
  std::string typed_;
  int index_ = 0;
  int right_ = 0;
  int tries_ = 0;
  bool running_ = false;
  bool waiting_ = false;
};

}  // namespace math
