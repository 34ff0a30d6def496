#include "math/math_activity.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/time/tweens.h"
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
    engine::log(className() + " on '" + object().path() + "': " + operationProblem() + "; adding instead");
  }
  r.low = low;
  r.high = high;
  return clampedRange(r);
}

void MathActivity::playEffect(const Clip& clip) {
  if (engine::AudioSource* source = effects.tryGet(); source && clip) source->playOneShot(clip);
}

void MathActivity::speak(const std::vector<std::string>& words, const std::vector<Clip>& after, const Clip& before) {
  if (MathVoice* v = voice.tryGet()) v->say(words, after, before);
}

void MathActivity::speakClip(const Clip& clip) {
  if (MathVoice* v = voice.tryGet(); v && clip) v->sayClip(clip);
}

bool MathActivity::speaking() const {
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
  lastStars_ = withStars ? starsFor(rightFirstTime, problems) : 0;
  for (std::size_t i = 0; i < stars.size(); ++i) {
    const bool earned = static_cast<int>(i) < lastStars_;
    setShown(stars[i], earned);
    // Earned stars pop up one after another.
    if (engine::SceneObject* star = stars[i].tryGet(); star && earned) {
      star->transform().setLocalScale({0, 0, 1});
      engine::tweenScale(star->transform(), engine::Vec3{1, 1, 1}, kStarPop)
          .setDelay(kStarStep * static_cast<float>(i))
          .setEase(engine::Ease::OutBack);
    }
  }
  if (withStars) {
    rememberBest(runtime().prefs(), bestKey, lastStars_);
    setText(resultText, std::to_string(rightFirstTime) + " right!");
  } else {
    setText(resultText, "All done!");
  }
  playEffect(finishSound);
  speakClip(praise());
}

}  // namespace math
