#pragma once
// A match board: problem cards on one side, their answers in another order
// on the other; the child drags each problem onto its answer. A right drop
// locks the card on its answer and says the sentence; a wrong one glides the
// card home with a gentle "try again". `sets` boards make a round.
#include <vector>

#include "engine/ui/rect_transform.h"
#include "math/math_activity.h"

namespace math {

class MathMatch : public MathActivity {
 public:
  static void reflect(engine::ClassBuilder<MathMatch>& c);

  // Boards in a round, 1 to 20.
  int sets = 3;
  // Card i shows a problem in a Text on it; target j shows an answer.
  std::vector<engine::Ref<engine::RectTransform>> cards;
  std::vector<engine::Ref<engine::RectTransform>> targets;
  engine::Ref<engine::Text> progress;

  void start() override;

  void Begin();
  void Stop();

  // From the cards: a drag begins, may the card move, a drop at a screen point.
  void picked(engine::SceneObject& card);
  bool movable(const engine::SceneObject& card) const;
  void dropped(engine::SceneObject& card, engine::Vec2 screen);

  bool running() const { return running_; }
  int set() const { return set_; }
  // The problem on card i of this board, the answer on target j.
  const Problem& problemOn(std::size_t card) const { return problems_.at(card); }
  int answerOn(std::size_t target) const { return answers_.at(target); }
  std::size_t cardsInPlay() const { return problems_.size(); }
  bool matched(std::size_t card) const { return matched_.at(card); }

 private:
  void deal();
  int boards() const;
  int cardIndex(const engine::SceneObject& card) const;
  void glide(std::size_t card, engine::Vec3 to);
  engine::Routine nextBoard();

  std::vector<Problem> problems_;
  std::vector<int> answers_;
  std::vector<bool> matched_, missed_;
  std::vector<engine::Vec3> homes_;
  int set_ = 0;
  int right_ = 0;
  int total_ = 0;
  bool running_ = false;
};

}  // namespace math
