/*
 * Runs a find-the-picture game shared by several components: those with the same AnswerRenderer
 * form one game, and the first of them in the scene owns it. The owner runs the questions and
 * keeps the round's counts, while a press may land on another member and is passed on to the
 * owner. ChangeQuestion draws a question, waits, then shows it; a right press scores it and starts
 * the next one. The level is read at the start and again after each full round.
 */
#include "minigames/finding/car_find_game.h"

#include <array>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/time/random.h"
#include "engine/core/runtime.h"
#include "levels/family_levels.h"
#include "minigames/whole_number.h"
#include "playhouse/list_access.h"
#include "playhouse/savehome_audio.h"
#include "playhouse/tidy_up/follow_particle.h"

namespace minigames {

namespace {
const char* const kWrongTriggers[4] = {"wrong1", "wrong2", "wrong3", "wrong4"};
constexpr int kMaxRedraws = 4;
}  // namespace

CarFindGame& CarFindGame::owner() {
  // Asked every frame by every instance: the search walks the scene in place
  // rather than copying the list of games.
  engine::SpriteDisplay* shared = AnswerRenderer.tryGet();
  // Stands when the walk finds no match. Two empty AnswerRenderer references compare equal, so
  // components without one also share an owner.
  CarFindGame* first = this;
  runtime().forEachComponent<CarFindGame>([&](CarFindGame& game) {
    if (game.AnswerRenderer.tryGet() != shared) return false;
    first = &game;
    return true;
  });
  return *first;
}

void CarFindGame::start() {
  if (&owner() != this) return;
  readLevel();
  startRoutine(ChangeQuestion());
}

// An amount above 1 means playing from memory: the question picture is hidden again after a while.
void CarFindGame::readLevel() { fromMemory_ = levels::rungFor(runtime(), kLevelFamily).amount > 1; }

void CarFindGame::questionAnswered() {
  // Clearing the flag while testing it lets each question score once.
  if (!std::exchange(asking_, false)) return;
  if (++roundQuestions_ < kQuestionsPerRound) return;
  // Over a whole round, 0 or 1 wrong presses are a success, 2 to 5 change nothing either way, and
  // 6 or more are a miss.
  const levels::Outcome outcome = roundWrongs_ <= 1   ? levels::Outcome::Success
                                  : roundWrongs_ >= 6 ? levels::Outcome::Miss
                                                      : levels::Outcome::Neither;
  roundQuestions_ = roundWrongs_ = 0;
  levels::endRound(*this, kLevelFamily, outcome);
  readLevel();
}

engine::Routine CarFindGame::hideQuestion(int question) {
  co_await engine::wait(kQuestionShownSeconds);
  // The number tells whether this timer is still current: if question 3 was answered and 4 is
  // showing, the timer of 3 must not hide the new picture.
  if (asking_ && question == question_) AnswerRenderer->setEnabled(false);
}

void CarFindGame::update() {
  if (&owner() != this || !playhouse::followParticle::iscorrect) return;
  engine::Vec3 at = AnswerRenderer->transform().position();
  correctparticle->transform().setPosition({at.x + 3, at.y, at.z});
  engine::log("moving");
}

void CarFindGame::randomController() {
  engine::Random& random = runtime().random();
  rdm1 = random.range(0, 9);
  rdm2 = random.range(0, 9);
  rdm3 = random.range(0, 9);
  oldNumber = rdm1;
  oldNumber1 = rdm2;
  oldNumber2 = rdm3;
}

bool CarFindGame::distractorsCollide() const {
  // Question 4 with distractors 2, 7 and 4 collides, since two displays would show the same
  // picture.
  return oldNumber == oldNumber1 || oldNumber == oldNumber2 || oldNumber1 == oldNumber2 ||
         RandomQuestion == oldNumber || RandomQuestion == oldNumber1 || RandomQuestion == oldNumber2;
}

engine::Routine CarFindGame::ChangeQuestion() {
  // A right press needs a circle that is not a trigger, so making them triggers first blocks right
  // answers until the new question is up.
  for (auto& circle : circleCillers)
    if (auto* c = circle.tryGet()) c->isTrigger = true;
  for (auto& animator : AnimationsForWrong) {
    if (auto* a = animator.tryGet()) a->setEnabled(false);
    engine::log("hello");
  }

  // The distractors of the last question are kept if they still differ from each other and from
  // this new picture; otherwise they are redrawn.
  RandomQuestion = runtime().random().range(0, 9);
  RandomValue = runtime().random().range(0, 3);
  // After the fourth redraw the draw is used as it came, repeats and all.
  for (int calls = 0; calls < kMaxRedraws && distractorsCollide(); ++calls) randomController();
  co_await engine::wait(4.0);

  playhouse::followParticle::iscorrect = false;
  if (auto* sprite = listEntry(AnswerSprites, RandomQuestion)) AnswerRenderer->sprite = *sprite;
  showCars();
  for (int i = 0; i < static_cast<int>(Colliders.size()); ++i)
    if (auto* box = playhouse::entryOrNull(Colliders, i)) box->setEnabled(i == RandomValue);
  // The solid circle is what marks the right display: onPointerPress accepts it and playWrong
  // turns it away.
  if (auto* solid = playhouse::entryOrNull(circleCillers, RandomValue)) solid->isTrigger = false;
  asking_ = true;
  // Must come before hideQuestion is started below, which takes the new number with it.
  ++question_;
  if (!AnswerRenderer->enabled()) AnswerRenderer->setEnabled(true);
  if (fromMemory_) startRoutine(hideQuestion(question_));
}

// The question's car takes display RandomValue; the three distractors fill
// the other displays in order.
void CarFindGame::showCars() {
  std::array<int, 3> distractors{oldNumber, oldNumber1, oldNumber2};
  int next = 0;
  for (int d = 0; d < 4; ++d) {
    // With RandomValue 2, displays 0, 1 and 3 take oldNumber, oldNumber1 and oldNumber2; `next`
    // does not advance on the question's own display.
    int picture = d == RandomValue ? RandomQuestion : distractors[static_cast<std::size_t>(next++)];
    engine::SpriteDisplay* display = playhouse::entryOrNull(CorrectRenderer, d);
    const auto* sprite = listEntry(CorrectSprites, picture);
    if (display && sprite) display->sprite = *sprite;
  }
}

void CarFindGame::playWrong(int k) {
  engine::Animator* animator = playhouse::entryOrNull(AnimationsForWrong, k - 1);
  if (!animator) return;
  auto* circle = animator->getComponent<engine::CircleCollider>();
  if (!circle || !circle->isTrigger) return;
  animator->setEnabled(true);
  animator->setTrigger(kWrongTriggers[k - 1]);
  // A wrong press between questions still plays its animation but is not counted, as asking_ is
  // false then.
  if (CarFindGame& game = owner(); game.asking_) ++game.roundWrongs_;
}

void CarFindGame::onPointerPress() {
  bool findCar = object().compareTag("FindCar");
  // Set for a tagged object whether or not the answer is right; it stops the camera from panning
  // until the release.
  if (findCar) isCarfind = true;
  int k = 0;
  // The object's name is its display number, so "3" uses the third animator and "wrong3"; other
  // names skip this.
  if (parseWholeNumber(object().name(), k) && k >= 1 && k <= 4) playWrong(k);
  auto* circle = getComponent<engine::CircleCollider>();
  if (!findCar || !circle || circle->isTrigger) return;
  QuestionSpriteAnimation->setTrigger("Questiongone");
  if (auto* house = playhouse::houseSounds("CarFindGame")) house->KidsCheering();
  // Scoring and the next question run on the owner, because this instance's own counters are not
  // the round's.
  CarFindGame& game = owner();
  game.questionAnswered();
  game.startRoutine(game.ChangeQuestion());
  correctparticle->play();
}

void CarFindGame::onPointerRelease() { isCarfind = false; }

}  // namespace minigames
