/*
 * Draws a sum, collects typed digits and judges them on OK, with the caller passing in the time.
 * The sum and typed digits belong to one gate, while the wrong count and lock-out sit behind a
 * pointer that gates may share. Both key methods test the lock first, so a locked gate neither
 * types nor counts.
 */
#include "app/gate_lock.h"

namespace app {

void GateLock::newQuestion() {
  // Both above 500, so every answer has four digits and no key can be skipped.
  a_ = std::uniform_int_distribution<int>(512, 899)(draws_);
  b_ = std::uniform_int_distribution<int>(512, 899)(draws_);
  typed_.clear();
}

GateLock::Outcome GateLock::wrongAnswer(double now) {
  newQuestion();
  if (++out_->wrong >= kWrongAnswersBeforeLockOut) {
    out_->wrong = 0;
    // The count restarts with the lock, so three new tries follow it. Locked at 100, the gate
    // opens at exactly 160, since locked() tests for strictly less.
    out_->lockedUntil = now + kLockOutSeconds;
    return Outcome::Locked;
  }
  return Outcome::Wrong;
}

GateLock::Outcome GateLock::digit(int d, double now) {
  if (locked(now)) return Outcome::Locked;
  if (d < 0 || d > 9) return Outcome::Typing;
  // With four digits already typed, one more key counts as a wrong answer and brings a new sum.
  if (static_cast<int>(typed_.size()) >= kAnswerDigits) return wrongAnswer(now);
  typed_ += static_cast<char>('0' + d);
  return Outcome::Typing;
}

GateLock::Outcome GateLock::confirm(double now) {
  if (locked(now)) return Outcome::Locked;
  // Compared as text, so an empty or short entry is wrong too. Sums run from 1024 to 1798.
  if (typed_ != std::to_string(a_ + b_)) return wrongAnswer(now);
  out_->wrong = 0;
  // A new sum after passing, so the same answer does not serve twice by being left in place.
  newQuestion();
  return Outcome::Passed;
}

std::string GateLock::question(double now) const {
  if (locked(now)) return "Grown-ups only:\nclosed for a minute, then try again.";
  return "Grown-ups only:\nwhat is " + std::to_string(a_) + " + " + std::to_string(b_) + "? Then OK.";
}

std::string GateLock::entry() const {
  std::string shown;
  for (int i = 0; i < kAnswerDigits; ++i) {
    if (i) shown += ' ';
    shown += i < static_cast<int>(typed_.size()) ? typed_[static_cast<std::size_t>(i)] : '_';
  }
  return shown;
}

}  // namespace app
