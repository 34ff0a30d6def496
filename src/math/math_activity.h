#pragma once
// What every math activity shares: its problems (operation and range), its
// speaker, its sounds, and the end of a round (stars, the number right, the
// best remembered under the activity's own preference key).
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "math/math_voice.h"
#include "math/problems.h"

namespace math {

class MathActivity : public engine::Component {
 public:
  // The ladder every math activity climbs together.
  static constexpr const char* kLevelFamily = "math";

  // "plus", "minus", "times", "divide", "missing", "root", "more", "tens" or "count".
  std::string operation = "plus";
  int low = 0;
  int high = 10;
  engine::Ref<MathVoice> voice;
  // Plays the short sounds over the voice.
  engine::Ref<engine::AudioSource> effects;
  // `spokenName` is the activity's name as spoken when it opens, before `intro`
  // (what to do).
  Clip spokenName, intro, rightSound, wrongSound, finishSound;
  // Shown when a round ends: up to three stars and the number right.
  engine::Ref<engine::SceneObject> resultPanel;
  std::vector<engine::Ref<engine::SceneObject>> stars;
  engine::Ref<engine::Text> resultText;
  bool withStars = true;
  // Where the best stars of this activity are kept; "" keeps nothing.
  std::string bestKey;

  ProblemRange range() const;
  // "" when `operation` names an operation, else what playnest check reports.
  std::string operationProblem() const;
  // Stars earned by the last finished round (0 before one ends).
  int lastStars() const { return lastStars_; }

 protected:
  template <class T>
  static void reflectActivity(engine::ClassBuilder<T>& c) {
    c.field("operation", &T::operation)
        .field("low", &T::low)
        .field("high", &T::high)
        .field("voice", &T::voice)
        .field("effects", &T::effects)
        .field("spokenName", &T::spokenName)
        .field("intro", &T::intro)
        .field("rightSound", &T::rightSound)
        .field("wrongSound", &T::wrongSound)
        .field("finishSound", &T::finishSound)
        .field("resultPanel", &T::resultPanel)
        .field("stars", &T::stars)
        .field("resultText", &T::resultText)
        .field("withStars", &T::withStars)
        .field("bestKey", &T::bestKey)
        .check([](const T& a) { return a.operationProblem(); });
  }

  void playEffect(const Clip& clip);
  void speak(const std::vector<std::string>& words, const std::vector<Clip>& after = {},
             const std::vector<Clip>& before = {});
  // The name, then what to do.
  std::vector<Clip> opening() const { return {spokenName, intro}; }
  void speakClip(const Clip& clip);
  bool speaking() const;
  void hush();
  Clip praise();
  // Hides the result panel and its stars.
  void hideResult();
  // Shows the stars and the count, keeps the best, cheers.
  void showResult(int rightFirstTime, int problems);

 private:
  int lastStars_ = 0;
};

// Writes `s` into the text, if there is one.
void setText(const engine::Ref<engine::Text>& text, const std::string& s);
void setShown(const engine::Ref<engine::SceneObject>& object, bool shown);

}  // namespace math
