/*
 * Scores the settled dart by its distance from the board's centre and hands the points to the
 * match.
 */
#include "sports/dart_board.h"

namespace sports {

int DartBoard::pointsAt(engine::Vec2 world) const {
  float d = (world - transform().position().xy()).length();
  // The first ring that fits wins, hence ascending radii; entries without a partner are ignored.
  for (std::size_t i = 0; i < ringRadii.size() && i < ringPoints.size(); ++i)
    if (d <= ringRadii[i]) return ringPoints[i];
  return 0;
}

void DartBoard::Score() {
  engine::RigidBody* d = dart.tryGet();
  lastPoints_ = d ? pointsAt(d->position()) : 0;
  if (lastPoints_ <= 0) return;
  if (auto* s = shot.tryGet()) s->scored();
  // The dart sticks where it landed.
  d->setVelocity({0, 0});
  onRing.invoke();
  if (auto* m = match.tryGet()) m->AddPoints(lastPoints_);
}

}  // namespace sports
