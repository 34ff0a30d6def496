/*
 * Deals boards of problem cards and answer targets, judges each drop and chains the boards into a
 * round. Begin() resets the counts and deals; dropped() locks matched cards and, once all are
 * matched, starts nextBoard(), which deals again or shows the result. problems_, matched_ and
 * missed_ are indexed by card and answers_ by target, and deal() rebuilds them together. start()
 * has to run before the cards move, since it records their homes.
 */
#include "math/math_match.h"

#include <algorithm>

#include "engine/time/random.h"
#include "engine/core/runtime.h"
#include "engine/time/tweens.h"

namespace math {

namespace {
constexpr float kGlide = 0.25f;
constexpr double kPauseBetweenBoards = 1.0;
// Draws enough problems to find a board's worth with different answers.
constexpr int kDrawsPerBoard = 60;
constexpr int kMostBoards = 20;
}  // namespace

void MathMatch::reflect(engine::ClassBuilder<MathMatch>& c) {
  reflectActivity(c);
  c.field("sets", &MathMatch::sets)
      .field("cards", &MathMatch::cards)
      .field("targets", &MathMatch::targets)
      .field("progress", &MathMatch::progress)
      .op("Begin", &MathMatch::Begin)
      .op("Stop", &MathMatch::Stop);
}

void MathMatch::start() {
  hideResult();
  homes_.clear();
  // A missing card still gets an entry, so homes_ keeps the same indexes as `cards`.
  for (auto& c : cards) homes_.push_back(c ? c->transform().localPosition() : engine::Vec3{});
}

void MathMatch::Begin() {
  // A nextBoard() still waiting from an earlier round would otherwise advance set_ in the new one.
  stopAllRoutines();
  running_ = true;
  set_ = right_ = total_ = 0;
  hideResult();
  deal();
  speak({}, {}, opening());
}

void MathMatch::Stop() {
  stopAllRoutines();
  running_ = false;
  hush();
}

// One board: problems with different answers (so each card has one place),
// answers shuffled onto the targets.
void MathMatch::deal() {
  // The shorter list sets the board size, so no card is left without a target.
  const std::size_t places = std::min(cards.size(), targets.size());
  problems_.clear();
  for (const Problem& p : makeRound(range(), kDrawsPerBoard, runtime().random())) {
    // If the draws hold too few different answers, the board is simply smaller and the spare cards
    // and targets are hidden below.
    if (problems_.size() == places) break;
    if (std::none_of(problems_.begin(), problems_.end(), [&](const Problem& q) { return q.answer() == p.answer(); }))
      problems_.push_back(p);
  }
  answers_.clear();
  for (const Problem& p : problems_) answers_.push_back(p.answer());
  // Shuffles from the last place down. The cast to int matters for an empty list: the loop then
  // starts at -1 and does not run.
  for (int i = static_cast<int>(answers_.size()) - 1; i > 0; --i)
    std::swap(answers_[i], answers_[runtime().random().range(0, i)]);
  matched_.assign(problems_.size(), false);
  missed_.assign(problems_.size(), false);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    engine::RectTransform* c = cards[i].tryGet();
    if (!c) continue;
    c->object().setActive(i < problems_.size());
    // Cards matched on the last board still lie on their targets, so each goes home before its new
    // problem shows.
    if (i < homes_.size()) c->transform().setLocalPosition(homes_[i]);
    if (i < problems_.size())
      if (auto* t = c->object().getComponentInChildren<engine::Text>()) t->text = problems_[i].text();
  }
  for (std::size_t j = 0; j < targets.size(); ++j) {
    engine::RectTransform* t = targets[j].tryGet();
    if (!t) continue;
    t->object().setActive(j < answers_.size());
    if (j < answers_.size())
      if (auto* label = t->object().getComponentInChildren<engine::Text>()) label->text = std::to_string(answers_[j]);
  }
  setText(progress, std::to_string(set_ + 1) + " / " + std::to_string(boards()));
}

int MathMatch::boards() const { return std::clamp(sets, 1, kMostBoards); }

int MathMatch::cardIndex(const engine::SceneObject& card) const {
  for (std::size_t i = 0; i < cards.size() && i < problems_.size(); ++i)
    if (cards[i].tryGet() && &cards[i]->object() == &card) return static_cast<int>(i);
  return -1;
}

bool MathMatch::movable(const engine::SceneObject& card) const {
  const int i = cardIndex(card);
  return running_ && i >= 0 && !matched_[static_cast<std::size_t>(i)];
}

void MathMatch::picked(engine::SceneObject& card) {
  if (movable(card)) card.transform().setAsLastSibling();
}

void MathMatch::glide(std::size_t card, engine::Vec3 to) {
  if (engine::RectTransform* c = cards[card].tryGet()) engine::tweenLocalMove(c->transform(), to, kGlide);
}

void MathMatch::dropped(engine::SceneObject& card, engine::Vec2 screen) {
  if (!movable(card)) return;
  // movable() has ruled out an index of -1, which this cast depends on.
  const auto i = static_cast<std::size_t>(cardIndex(card));
  const Problem& p = problems_[i];
  int hit = -1;
  // The loop runs to the end, so where targets overlap the last one counts.
  for (std::size_t j = 0; j < targets.size() && j < answers_.size(); ++j)
    if (engine::RectTransform* t = targets[j].tryGet(); t && t->screenRect().contains(screen))
      hit = static_cast<int>(j);
  if (hit >= 0 && answers_[static_cast<std::size_t>(hit)] == p.answer()) {
    matched_[i] = true;
    // right_ leaves out a card that was ever dropped on a wrong answer, while total_ counts each
    // matched card: one miss and then a match adds 0 and 1.
    if (!missed_[i]) ++right_;
    ++total_;
    // Uses the world position, as the target may have another parent than the card; glide() uses
    // local positions because homes_ holds those.
    engine::tweenMove(card.transform(), targets[static_cast<std::size_t>(hit)]->transform().position(), kGlide);
    playEffect(rightSound);
    speak(p.words(true), {praise()});
    if (std::all_of(matched_.begin(), matched_.end(), [](bool m) { return m; })) startRoutine(nextBoard());
    return;
  }
  if (i < homes_.size()) glide(i, homes_[i]);
  // Let go beside every answer: the card just goes home.
  if (hit < 0) return;
  missed_[i] = true;
  playEffect(wrongSound);
  speakClip(voice ? voice->tryAgain : nullptr);
}

engine::Routine MathMatch::nextBoard() {
  co_await engine::wait(kPauseBetweenBoards);
  // The pause is a minimum: the next board also waits until the sentence and praise have been
  // spoken.
  auto quiet = engine::until([this] { return !speaking(); });
  co_await quiet;
  // With three sets, set_ becomes 1 and 2 for further boards, and 3 ends the round.
  if (++set_ < boards()) {
    deal();
    co_return;
  }
  running_ = false;
  showResult(right_, total_);
}

}  // namespace math
