#pragma once
// Ten pins: after a roll (Count, bound to the shot's settle) every pin
// knocked from its spot counts as fallen, lies faded, and the number is
// spoken; Reset stands them all up again for the next roll.
#include <memory>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/physics/rigid_body.h"
#include "sports/flick_shot.h"
#include "sports/match_score.h"

namespace sports {

class PinDeck : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<PinDeck>& c) {
    using P = PinDeck;
    c.field("pins", &P::pins)
        .field("shot", &P::shot)
        .field("match", &P::match)
        .field("fallDistance", &P::fallDistance)
        .field("voice", &P::voice)
        .field("countVoices", &P::countVoices)
        .op("Count", &P::Count)
        .op("Reset", &P::Reset);
  }

  std::vector<engine::Ref<engine::RigidBody>> pins;
  engine::Ref<FlickShot> shot;
  engine::Ref<MatchScore> match;
  float fallDistance = 0.2f;  // world units a pin must leave its spot by
  engine::Ref<engine::AudioSource> voice;
  std::vector<std::shared_ptr<engine::AudioClip>> countVoices;  // "one" .. "ten"

  void start() override;
  void Count();
  void Reset();
  int lastCount() const { return lastCount_; }

 private:
  std::vector<engine::Vec2> spots_;
  int lastCount_ = 0;
};

}  // namespace sports
