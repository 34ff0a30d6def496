#pragma once
// The math area's speaker: says problems word by word from short build-time
// clips ("three" "plus" "four"), one clip after another on its object's
// AudioSource. A new sentence cuts off the one still being said.
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace math {

using Clip = std::shared_ptr<engine::AudioClip>;

class MathVoice : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<MathVoice>& c);

  // numbers[n] says n.
  std::vector<Clip> numbers;
  Clip plus, minus, times, dividedBy, equals, what, rootOf, whichIsMore, orWord, whatComesNext, howMany;
  std::vector<Clip> praise;
  Clip tryAgain;
  // Silence between two words, seconds.
  float gap = 0.06f;

  // Says `before`, the words (numbers as decimal strings, the rest by the
  // names Problem::words uses), then `after`; unknown words are skipped with a log line.
  void say(const std::vector<std::string>& words, const std::vector<Clip>& after = {},
           const std::vector<Clip>& before = {});
  void sayClip(const Clip& clip);
  // Says the clip of that asset name (a button naming its topic); an unknown name is logged.
  void Say(std::string clipName);
  // One of the praise clips, at random.
  Clip somePraise();
  // Stops the sentence being said.
  void Hush();
  bool speaking() const;

 private:
  Clip clipFor(const std::string& word) const;
  engine::Routine speak(std::vector<Clip> clips);
  engine::RoutineId sentence_;
};

}  // namespace math
