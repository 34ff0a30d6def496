#pragma once
// The spoken guide of a scene: says what to do, one clip of its list at a
// time on its AudioSource. A new instruction cuts off the one being said;
// `atStart` lists the clips said one after another when the scene opens.
#include <memory>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace app {

class Guide : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<Guide>& c) {
    c.field("clips", &Guide::clips)
        .field("atStart", &Guide::atStart)
        .field("source", &Guide::source)
        .op("Say", &Guide::Say)
        .op("SayAgain", &Guide::SayAgain)
        .op("Hush", &Guide::Hush);
  }

  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  std::vector<int> atStart;
  // The source that speaks; empty: the one on this object.
  engine::Ref<engine::AudioSource> source;

  void start() override;

  // Says clips[k]; an index outside the list is logged and says nothing.
  void Say(int k);
  // Says again what was said last (a "listen" button).
  void SayAgain();
  void Hush();
  // The index of the clip said last; -1 before the first.
  int lastSaid() const { return last_; }

 private:
  engine::AudioSource* speaker() const;
  engine::Routine sayInTurn(std::vector<int> order);
  engine::RoutineId saying_;
  int last_ = -1;
};

}  // namespace app
