#pragma once
// A board that scores a dart by ring when its shot settles (Score, bound to
// the shot's settle): rings from the centre outwards, each with its points.
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/physics/rigid_body.h"
#include "sports/flick_shot.h"
#include "sports/match_score.h"

namespace sports {

class DartBoard : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<DartBoard>& c) {
    using D = DartBoard;
    c.field("dart", &D::dart)
        .field("shot", &D::shot)
        .field("match", &D::match)
        .field("ringRadii", &D::ringRadii)
        .field("ringPoints", &D::ringPoints)
        .field("onRing", &D::onRing)
        .op("Score", &D::Score);
  }

  engine::Ref<engine::RigidBody> dart;
  engine::Ref<FlickShot> shot;
  engine::Ref<MatchScore> match;
  std::vector<float> ringRadii;  // ascending, world units
  std::vector<int> ringPoints;   // points of each ring
  engine::Callbacks onRing;      // a hit on the board

  void Score();
  // The points of a world point: its ring's, or 0 off the board.
  int pointsAt(engine::Vec2 world) const;
  int lastPoints() const { return lastPoints_; }

 private:
  int lastPoints_ = 0;
};

}  // namespace sports
