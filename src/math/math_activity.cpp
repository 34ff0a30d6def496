/*
 * Turns an activity's operation and number limits into a problem range, plays its sounds and
 * speech, and closes a round with stars and a cheer. Scene references are looked up at each use
 * and skipped when they yield nothing, so a scene may leave them out. range() reads the level of
 * the same family to which showResult() reports each outcome. An activity calls hideResult()
 * before a round and showResult() once after it, because each call to showResult() counts as a
 * round.
 */
#include "math/math_activity.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/time/tweens.h"
#include "levels/answers.h"
#include "levels/family_levels.h"
#include "math/round_score.h"

namespace math {

void setText(const engine::Ref<engine::Text>& text, const std::string& s) {
  if (engine::Text* t = text.tryGet()) t->text = s;
}

void setShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* o = object.tryGet()) o->setActive(shown);
}

namespace {
constexpr float kStarPop = 0.4f;
constexpr float kStarStep = 0.3f;
constexpr const char* kOperations = "plus, minus, times, divide, missing, root, more, tens, count";
}  // namespace

std::string MathActivity::operationProblem() const {
  if (operationNamed(operation)) return {};
  return "'operation' is '" + operation + "'; use one of " + kOperations;
}

ProblemRange MathActivity::range() const {
  ProblemRange r;
  if (auto op = operationNamed(operation)) {
    r.op = *op;
  } else {
    // r.op keeps the default of ProblemRange here, so the words "adding instead" hold only while
    // that default is addition.
    engine::log(className() + " on '" + object().path() + "': " + operationProblem() + "; adding instead");
  }
  r.low = low;
  r.high = high;
  // Higher levels reach further than the scene's range; level 1 is the range as drawn.
  const float reach = levels::rungFor(runtime(), kLevelFamily).amount;
  // Only the upper limit grows, with the factor capped at 100 and the product cut to a whole
  // number: high 25 at reach 1.5 gives 37. A high of zero or less is left as it is.
  if (reach > 1 && high > 0) r.high = static_cast<int>(static_cast<float>(high) * std::min(reach, 100.f));
  return clampedRange(r);
}

void MathActivity::playEffect(const Clip& clip) {
  if (engine::AudioSource* source = effects.tryGet(); source && clip) source->playOneShot(clip);
}

void MathActivity::speak(const std::vector<std::string>& words, const std::vector<Clip>& after,
                         const std::vector<Clip>& before) {
  if (MathVoice* v = voice.tryGet()) v->say(words, after, before);
}

void MathActivity::speakClip(const Clip& clip) {
  if (MathVoice* v = voice.tryGet(); v && clip) v->sayClip(clip);
}

bool MathActivity::speaking() const {
  // With no voice the answer is false, so a routine waiting for silence goes on at once.
  const MathVoice* v = voice.tryGet();
  return v && v->speaking();
}

void MathActivity::hush() {
  if (MathVoice* v = voice.tryGet()) v->Hush();
}

Clip MathActivity::praise() {
  MathVoice* v = voice.tryGet();
  return v ? v->somePraise() : nullptr;
}

void MathActivity::hideResult() {
  setShown(resultPanel, false);
  for (auto& s : stars) setShown(s, false);
}

void MathActivity::showResult(int rightFirstTime, int problems) {
  setShown(resultPanel, true);
  // Without stars this stays 0 and hides every star, which is why the level outcome below is
  // worked out from the score again.
  lastStars_ = withStars ? starsFor(rightFirstTime, problems) : 0;
  for (std::size_t i = 0; i < stars.size(); ++i) {
    const bool earned = static_cast<int>(i) < lastStars_;
    setShown(stars[i], earned);
    // Earned stars pop up one after another.
    if (engine::SceneObject* star = stars[i].tryGet(); star && earned) {
      // Scaled to nothing first, or the star would stand at full size during its delay. The second
      // star starts at 0.3 s, while the first is still growing until 0.4 s.
      star->transform().setLocalScale({0, 0, 1});
      engine::tweenScale(star->transform(), engine::Vec3{1, 1, 1}, kStarPop)
          .setDelay(kStarStep * static_cast<float>(i))
          .setEase(engine::Ease::OutBack);
    }
  }
  // Every round counts towards the child's level: all but one right at the
  // first try is a success, fewer than six in ten a miss.
  const int earned = starsFor(rightFirstTime, problems);
  levels::endRound(*this, kLevelFamily, earned == 3   ? levels::Outcome::Success
                                        : earned == 1 ? levels::Outcome::Miss
                                                      : levels::Outcome::Neither);
  // An unknown operation name is not recorded, though the round still counts for the level.
  if (operationNamed(operation)) levels::mathRound(runtime().prefs(), operation, problems, rightFirstTime);
  if (withStars) {
    levels::starsEarned(runtime().prefs(), lastStars_);
    rememberBest(runtime().prefs(), bestKey, lastStars_);
    setText(resultText, std::to_string(rightFirstTime) + " right!");
  } else {
    setText(resultText, "All done!");
  }
  playEffect(finishSound);
  speakClip(praise());
}

}  // namespace math
