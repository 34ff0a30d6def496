/*
 * Runs a round of problems, taking answers from the number pad, choice buttons or floating
 * balloons. Submit() and Choose() both lead to answer(), which celebrates, invites another try or
 * shows the answer. Celebrating and showing start moveOn(), which calls next() after a pause and
 * the end of speech. running_ spans the round and waiting_ the time between a settled answer and
 * the next problem; answers are taken only while the first is set and the second clear. Begin()
 * must fill round_ before current() is read.
 */
#include "math/math_round.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/time/tweens.h"
#include "levels/answers.h"

namespace math {

namespace {
constexpr int kTriesBeforeShowing = 2;
constexpr int kMostProblems = 100;
constexpr std::size_t kMostDigits = 3;
constexpr double kPauseAfterRight = 0.8;
constexpr double kPauseAfterShowing = 1.2;
constexpr float kTakenAwayAlpha = 0.25f;
constexpr float kPop = 1.2f;
constexpr float kFadedChoice = 0.4f;
}  // namespace

void MathRound::reflect(engine::ClassBuilder<MathRound>& c) {
  reflectActivity(c);
  c.field("problems", &MathRound::problems)
      .field("question", &MathRound::question)
      .field("entry", &MathRound::entry)
      .field("progress", &MathRound::progress)
      .field("choices", &MathRound::choices)
      .field("floating", &MathRound::floating)
      .field("riseFrom", &MathRound::riseFrom)
      .field("riseTo", &MathRound::riseTo)
      .field("riseSpeed", &MathRound::riseSpeed)
      .field("hintDots", &MathRound::hintDots)
      .field("hintColor", &MathRound::hintColor)
      .field("hintOtherColor", &MathRound::hintOtherColor)
      .field("cheer", &MathRound::cheer)
      .field("tryAgainSign", &MathRound::tryAgainSign)
      .op("Begin", &MathRound::Begin)
      .op("Stop", &MathRound::Stop)
      .op("Digit", &MathRound::Digit)
      .op("Erase", &MathRound::Erase)
      .op("Submit", &MathRound::Submit)
      .op("Choose", &MathRound::Choose)
      .op("Repeat", &MathRound::Repeat);
}

void MathRound::start() {
  hideResult();
  // Recorded before setChoiceLabels() moves the buttons, with an entry for a missing one too, so
  // the indexes match `choices`.
  for (auto& c : choices) choiceHomes_.push_back(c ? c->anchoredPosition() : engine::Vec2{});
  // If the round has already begun, the dots belong to its first problem and must stay.
  if (!running_) hideHint();
}

void MathRound::Begin() {
  // Drops a moveOn() left from an earlier round, which would skip a problem in this one.
  stopAllRoutines();
  // At least one problem is asked for, because show() reads current(), and that throws on an empty
  // round.
  round_ = makeRound(range(), std::clamp(problems, 1, kMostProblems), runtime().random());
  index_ = right_ = 0;
  running_ = true;
  waiting_ = false;
  hideResult();
  show();
  speak(current().words(false), {}, opening());
}

void MathRound::Stop() {
  stopAllRoutines();
  running_ = waiting_ = false;
  hush();
}

void MathRound::show() {
  const Problem& p = current();
  tries_ = 0;
  typed_.clear();
  setText(question, p.text());
  setText(entry, "?");
  setText(progress, std::to_string(index_ + 1) + " / " + std::to_string(round_.size()));
  // Must come before setChoiceLabels(), which reads values_ to label and hide the buttons.
  values_ = choicesFor(p, runtime().random());
  setChoiceLabels();
  showHint(p);
  showSign(false);
}

// Fewer answers than buttons (two for "which is more") take the middle places.
void MathRound::setChoiceLabels() {
  // Two answers on four buttons give a shift of 1, so buttons 0 and 1 move to homes 1 and 2.
  const std::size_t shift = values_.size() < choices.size() ? (choices.size() - values_.size()) / 2 : 0;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    engine::RectTransform* c = choices[i].tryGet();
    if (!c) continue;
    const bool used = i < values_.size();
    c->object().setActive(used);
    if (!used) continue;
    if (!floating && i + shift < choiceHomes_.size()) c->setAnchoredPosition(choiceHomes_[i + shift]);
    if (auto* label = c->object().getComponentInChildren<engine::Text>()) label->text = std::to_string(values_[i]);
    // Undoes what the last problem may have left: a pop cut short or a faded wrong choice.
    c->transform().setLocalScale({1, 1, 1});
    if (auto* picture = c->getComponent<engine::Image>()) picture->color.a = 1;
    if (floating) {
      // Spread the balloons over the rise so they never come up together.
      const float span = riseTo - riseFrom;
      // Each balloon starts further below riseFrom, over half the span in all: from -460 to 460
      // with four answers, they start at -460, -575, -690 and -805.
      engine::Vec2 at = c->anchoredPosition();
      at.y =
          riseFrom - span * static_cast<float>(i) / static_cast<float>(std::max<std::size_t>(values_.size(), 1)) * 0.5f;
      c->setAnchoredPosition(at);
    }
  }
}

// Plus shows both groups in two colours, minus the first group with the
// taken part faded; anything larger than the dots shows none.
void MathRound::showHint(const Problem& p) {
  auto [first, second] = p.hintGroups();
  // For minus the second group lies inside the first, so 7 - 3 needs 7 dots, while 4 + 5 needs 9.
  const bool fits = first + (p.op == Operation::Minus ? 0 : second) <= static_cast<int>(hintDots.size());
  for (std::size_t i = 0; i < hintDots.size(); ++i) {
    engine::Image* dot = hintDots[i].tryGet();
    if (!dot) continue;
    const int k = static_cast<int>(i);
    bool shown = fits && (k < first || (p.op == Operation::Plus && k < first + second));
    dot->object().setActive(shown);
    if (!shown) continue;
    engine::Color c = (p.op == Operation::Plus && k >= first) ? hintOtherColor : hintColor;
    // In 7 - 3 the dots 4, 5 and 6 are faded, leaving four in full colour.
    if (p.op == Operation::Minus && k >= first - second) c.a = kTakenAwayAlpha;
    dot->color = c;
  }
}

void MathRound::hideHint() {
  for (auto& d : hintDots)
    if (engine::Image* dot = d.tryGet()) dot->object().setActive(false);
}

void MathRound::Digit(int digit) {
  if (!running_ || waiting_ || digit < 0 || digit > 9) return;
  // At most three digits, so the std::stoi in Submit() gets no more than 999 and cannot overflow.
  if (typed_.size() >= kMostDigits) return;
  // A lone zero is replaced, not extended: 0 and then 5 reads "5".
  if (typed_ == "0") typed_.clear();
  typed_ += static_cast<char>('0' + digit);
  setText(entry, typed_);
}

void MathRound::Erase() {
  if (!running_ || waiting_ || typed_.empty()) return;
  typed_.pop_back();
  setText(entry, typed_.empty() ? "?" : typed_);
}

void MathRound::Submit() {
  if (!running_ || waiting_ || typed_.empty()) return;
  answer(std::stoi(typed_));
}

void MathRound::Choose(int index) {
  if (!running_ || waiting_ || index < 0 || index >= static_cast<int>(values_.size())) return;
  const int value = values_[static_cast<std::size_t>(index)];
  // A wrong answer fades, so the child sees which one it was.
  if (value != current().answer())
    if (engine::RectTransform* c = choiceShowing(value))
      if (auto* picture = c->getComponent<engine::Image>()) picture->color.a = kFadedChoice;
  answer(value);
  // waiting_ is set by now only if answer() settled the problem, with a right answer or a last
  // miss. After a first miss the balloon stays and floats on; a hidden one returns in
  // setChoiceLabels().
  if (waiting_ && floating && static_cast<std::size_t>(index) < choices.size())
    if (engine::RectTransform* c = choices[static_cast<std::size_t>(index)].tryGet()) c->object().setActive(false);
}

void MathRound::Repeat() {
  if (running_ && !waiting_) speak(current().words(false));
}

void MathRound::answer(int value) {
  if (value == current().answer()) {
    // Only a problem without a miss counts, so right_ never exceeds the number of problems.
    if (tries_ == 0) {
      ++right_;
      levels::numberRightFirstTime(runtime().prefs(), value);
    }
    celebrate(value);
    return;
  }
  ++tries_;
  typed_.clear();
  setText(entry, "?");
  playEffect(wrongSound);
  // The first miss makes tries_ 1 and shows the sign; the second makes it 2 and shows the answer.
  if (tries_ >= kTriesBeforeShowing) {
    showAnswer();
  } else {
    showSign(true);
    speakClip(voice ? voice->tryAgain : nullptr);
  }
}

void MathRound::celebrate(int chosen) {
  // Blocks input at once: a second answer during the speech would count again and start another
  // moveOn().
  waiting_ = true;
  showSign(false);
  setText(question, current().solvedText());
  setText(entry, std::to_string(chosen));
  playEffect(rightSound);
  if (engine::RectTransform* c = cheer.tryGet()) {
    engine::tweenScale(c->transform(), kPop, 0.15f);
    // The delay equals the length of the first tween, so shrinking starts just as growing ends.
    engine::tweenScale(c->transform(), 1.f, 0.25f).setDelay(0.15f);
  }
  speak(current().words(true), {praise()});
  startRoutine(moveOn(kPauseAfterRight));
}

// After two misses the answer is shown and said, and the round goes on.
void MathRound::showAnswer() {
  waiting_ = true;
  showSign(false);
  setText(question, current().solvedText());
  setText(entry, std::to_string(current().answer()));
  if (engine::RectTransform* c = choiceShowing(current().answer())) {
    engine::tweenScale(c->transform(), kPop, 0.2f);
    // Grows until 0.2 s, holds until 0.5 s and is back at 0.8 s, within the pause before the next
    // problem.
    engine::tweenScale(c->transform(), 1.f, 0.3f).setDelay(0.5f);
  }
  speak(current().words(true));
  startRoutine(moveOn(kPauseAfterShowing));
}

void MathRound::showSign(bool shown) {
  if (auto* sign = tryAgainSign.tryGet()) sign->setActive(shown);
}

engine::RectTransform* MathRound::choiceShowing(int value) const {
  for (std::size_t i = 0; i < choices.size() && i < values_.size(); ++i) {
    engine::RectTransform* c = choices[i].tryGet();
    // Skips hidden choices, such as a popped balloon, whose labels keep their old numbers.
    if (!c || !c->object().activeSelf()) continue;
    auto* label = c->object().getComponentInChildren<engine::Text>();
    if (label && label->text == std::to_string(value)) return c;
  }
  return nullptr;
}

// Waits for both the pause and silence; without a voice the pause alone decides.
engine::Routine MathRound::moveOn(double atLeast) {
  co_await engine::wait(atLeast);
  auto quiet = engine::until([this] { return !speaking(); });
  co_await quiet;
  next();
}

void MathRound::next() {
  waiting_ = false;
  // After the last problem index_ equals round_.size(), where current() would throw; clearing
  // running_ keeps the pad, the choices and Repeat() from reading it.
  if (++index_ < static_cast<int>(round_.size())) {
    show();
    speak(current().words(false));
    return;
  }
  running_ = false;
  showResult(right_, static_cast<int>(round_.size()));
}

void MathRound::update() {
  if (!floating || !running_) return;
  // Scaled by frame time, so the speed does not depend on the frame rate: 920 units at 70 a second
  // take about 13 seconds.
  const float dy = riseSpeed * runtime().time().deltaTime;
  for (auto& ref : choices)
    if (engine::RectTransform* c = ref.tryGet(); c && c->object().activeSelf()) {
      engine::Vec2 at = c->anchoredPosition();
      at.y += dy;
      if (at.y > riseTo) at.y = riseFrom;
      c->setAnchoredPosition(at);
    }
}

}  // namespace math
