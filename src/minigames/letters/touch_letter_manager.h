#pragma once
// The letter-balloon questions. A board shows a letter's picture and caption
// and speaks it, the balloons fly in, and of four balloon letters only the
// answer's colliders are switched on: pressing that balloon starts the next
// question. A question takes 5.21 s from its start until it can be answered.
// Level 1 asks the letters in alphabet order; the next level in any order.
// Five letters found make a round: found quickly it went well, slowly not.
#include <memory>
#include <vector>

#include "engine/render/animator.h"
#include "engine/storage/assets.h"
#include "engine/physics/collider.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/render/sprite_display.h"
#include "engine/ui/text.h"

namespace minigames {

class TouchLetterManager : public engine::Component {
 public:
  static constexpr const char* kLevelFamily = "letterballoons";
  static constexpr int kLettersPerRound = 5;
  // Seconds from the balloons opening to the finds of a round: within the
  // first a round went well, past the second it did not.
  static constexpr double kQuickRound = 30;
  static constexpr double kSlowRound = 75;

  using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;

  static void reflect(engine::ClassBuilder<TouchLetterManager>& c) {
    using T = TouchLetterManager;
    c.field("_letterToShow", &T::_letterToShow)
        .field("letterText", &T::letterText)
        .field("_letterIMG", &T::_letterIMG)
        .field("_findThisletter", &T::_findThisletter)
        .field("_answerLetters", &T::_answerLetters)
        .field("PanelIMG", &T::PanelIMG)
        .field("PanelText", &T::PanelText)
        .field("_baloons", &T::_baloons)
        .field("_boxCollider", &T::_boxCollider)
        .field("_circleCollider", &T::_circleCollider)
        .field("_touchlettertxt", &T::_touchlettertxt)
        .field("_wrongAnimator", &T::_wrongAnimator)
        .field("_trueAnimator", &T::_trueAnimator)
        .field("PanelForsound", &T::PanelForsound)
        .field("BoardAnim", &T::BoardAnim)
        .field("Board", &T::Board)
        .field("BallonsFlying", &T::BallonsFlying)
        .op("startCoroutineLetter", &T::startCoroutineLetter);
  }

  SpriteList _letterToShow;
  SpriteList letterText;
  SpriteList _letterIMG;
  engine::Ref<engine::SpriteDisplay> _findThisletter;
  std::vector<engine::Ref<engine::SpriteDisplay>> _answerLetters;
  engine::Ref<engine::SpriteDisplay> PanelIMG;
  engine::Ref<engine::SpriteDisplay> PanelText;
  std::vector<engine::Ref<engine::SceneObject>> _baloons;  // not read
  std::vector<engine::Ref<engine::BoxCollider>> _boxCollider;
  std::vector<engine::Ref<engine::CircleCollider>> _circleCollider;
  engine::Ref<engine::Text> _touchlettertxt;                    // not read
  engine::Ref<engine::Animator> _wrongAnimator, _trueAnimator;  // not read
  engine::Ref<engine::SpriteDisplay> PanelForsound;
  engine::Ref<engine::Animator> BoardAnim;
  engine::Ref<engine::SceneObject> Board;
  engine::Ref<engine::Animator> BallonsFlying;

  // Letter of the current question; -1 before the first. After the last
  // letter of `_letterToShow` the game starts again at letter 0.
  int index = -1;

  void start() override;

  // Starts a further question; several may run at once.
  void startCoroutineLetter();

  engine::Routine LetterChanger();

  // The letter the open balloon carries: the latest question's once it opened; -1 before.
  int openedLetter() const { return openedLetter_; }
  // The child pressed the open balloon.
  void found();
  // The letters come in any order (a higher level), read when a round begins.
  bool anyOrder() const { return anyOrder_; }

 private:
  void showSprite(engine::SpriteDisplay* display, const SpriteList& list, int i);
  void openAnswer(int slot);

  void readLevel();
  int nextLetter();

  int openedLetter_ = -1;
  double openedAt_ = 0;
  bool anyOrder_ = false;
  int roundFinds_ = 0;
  double roundSeconds_ = 0;
};

}  // namespace minigames
