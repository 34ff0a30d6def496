#pragma once
// The grown-ups' check, without any scene: a sum of two three-digit numbers
// whose four-digit answer is typed key by key and confirmed with OK. Three
// wrong answers in a row close it for a minute, during which keys do
// nothing. A masher's taps reach a right answer only by typing five keys in
// the one right order, three times a minute at most.
#include <memory>
#include <random>
#include <string>

namespace app {

// The count of wrong answers and the lock-out, which every gate of one
// program run shares (the hub's, the gallery's, the grown-ups' panel):
// leaving a scene, or trying another gate, gives no fresh tries.
struct GateLockOut {
  int wrong = 0;
  double lockedUntil = -1;
};

class GateLock {
 public:
  static constexpr int kWrongAnswersBeforeLockOut = 3;
  static constexpr double kLockOutSeconds = 60;
  static constexpr int kAnswerDigits = 4;

  enum class Outcome { Typing, Wrong, Passed, Locked };

  // `shared`: the program run's lock-out (none: this gate's own).
  explicit GateLock(unsigned seed = 1, std::shared_ptr<GateLockOut> shared = nullptr)
      : draws_(seed), out_(shared ? std::move(shared) : std::make_shared<GateLockOut>()) {
    newQuestion();
  }

  // Draws a new sum and clears what was typed.
  void newQuestion();
  // A digit key at real time `now`; a fifth digit is a wrong answer.
  Outcome digit(int d, double now);
  // The OK key; only the full right answer passes.
  Outcome confirm(double now);
  bool locked(double now) const { return now < out_->lockedUntil; }

  // What the panel shows: the sum, or while locked that it is closed.
  std::string question(double now) const;
  // One blank or typed digit per answer digit, spaced: "4 7 _ _".
  std::string entry() const;
  int wrongAnswers() const { return out_->wrong; }

 private:
  Outcome wrongAnswer(double now);

  std::minstd_rand draws_;
  int a_ = 0, b_ = 0;
  std::string typed_;
  std::shared_ptr<GateLockOut> out_;
};

}  // namespace app
