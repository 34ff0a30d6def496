#pragma once
// Find the car: a question picture and four cars, of which the one at
// `RandomValue` belongs to the picture. A press on it cheers, hides the
// question and brings the next one 4 s later; a press on another car plays
// that car's "wrong" animation.
//
// Every car carries this component with the same shared displays. The
// question belongs to one of them, the first created of those that share
// `AnswerRenderer` (the owner): only the owner runs question sequences and
// moves the follow burst, and a correct press on any car starts exactly one
// new question, on the owner.
//
// Level 1 keeps the question picture in view; at the next level it goes
// after a few seconds and the child finds the car from memory. Five cars
// found make a round: with at most one wrong car it went well, with six or
// more not. Presses between questions count for nothing.
#include <memory>
#include <vector>

#include "engine/render/animator.h"
#include "engine/storage/assets.h"
#include "engine/physics/collider.h"
#include "engine/core/component.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/reflect.h"
#include "engine/render/sprite_display.h"

namespace minigames {

class CarFindGame : public engine::Component {
 public:
  static constexpr const char* kLevelFamily = "findthecar";
  static constexpr int kQuestionsPerRound = 5;
  static constexpr double kQuestionShownSeconds = 3;

  using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;

  static void reflect(engine::ClassBuilder<CarFindGame>& c) {
    using T = CarFindGame;
    c.field("iscorrect", &T::iscorrect)
        .field("AnswerSprites", &T::AnswerSprites)
        .field("CorrectSprites", &T::CorrectSprites)
        .field("AnswerRenderer", &T::AnswerRenderer)
        .field("CorrectRenderer", &T::CorrectRenderer)
        .field("Colliders", &T::Colliders)
        .field("circleCillers", &T::circleCillers)
        .field("AnimationsForWrong", &T::AnimationsForWrong)
        .field("QuestionSpriteAnimation", &T::QuestionSpriteAnimation)
        .field("correctparticle", &T::correctparticle)
        .op("randomController", &T::randomController)
        .op("ChangeQuestion", &T::ChangeQuestion);
  }

  // True while a "FindCar" car is held pressed; the camera panning reads it.
  static inline bool isCarfind = false;

  bool iscorrect = false;  // not read
  SpriteList AnswerSprites;
  SpriteList CorrectSprites;
  engine::Ref<engine::SpriteDisplay> AnswerRenderer;
  std::vector<engine::Ref<engine::SpriteDisplay>> CorrectRenderer;
  std::vector<engine::Ref<engine::BoxCollider>> Colliders;
  std::vector<engine::Ref<engine::CircleCollider>> circleCillers;
  std::vector<engine::Ref<engine::Animator>> AnimationsForWrong;
  engine::Ref<engine::Animator> QuestionSpriteAnimation;
  engine::Ref<engine::ParticleEffect> correctparticle;

  int RandomQuestion = 0;
  int RandomAnswerRenderer = 0;  // not read
  int RandomValue = 0;
  int rdm1 = 0, rdm2 = 0, rdm3 = 0;
  int oldNumber = 0, oldNumber1 = 0, oldNumber2 = 0;

  void start() override;
  void update() override;
  void onPointerPress() override;
  void onPointerRelease() override;

  // Draws three new distractor indices from 0 to 9.
  void randomController();
  engine::Routine ChangeQuestion();

  // The component that runs the questions for this car's displays.
  CarFindGame& owner();

  // The question picture goes after a while (a higher level); read when a round begins.
  bool fromMemory() const { return fromMemory_; }

 private:
  void readLevel();
  void questionAnswered();
  engine::Routine hideQuestion(int question);

  bool distractorsCollide() const;
  void showCars();
  void playWrong(int k);

  bool fromMemory_ = false;
  bool asking_ = false;
  int question_ = 0;
  int roundQuestions_ = 0;
  int roundWrongs_ = 0;
};

}  // namespace minigames
