/*
 * Makes the sports components known to the engine's registry, each under its class name as a
 * string.
 */
#include "sports/point_along_flight.h"
#include "sports/sports_components.h"

#include "engine/scene/reflect.h"
#include "sports/computer_mallet.h"
#include "sports/dart_board.h"
#include "sports/finger_mallet.h"
#include "sports/flick_shot.h"
#include "sports/goal_zone.h"
#include "sports/hit_sound.h"
#include "sports/match_score.h"
#include "sports/patrol.h"
#include "sports/pin_deck.h"

namespace sports {

// A new component needs its header included above and a line here. The name is a separate string,
// so renaming a class leaves its registered name unchanged until the string is edited too.
void registerSportsComponents(engine::Registry& r) {
  r.add<ComputerMallet>("ComputerMallet");
  r.add<DartBoard>("DartBoard");
  r.add<FingerMallet>("FingerMallet");
  r.add<FlickShot>("FlickShot");
  r.add<GoalZone>("GoalZone");
  r.add<HitSound>("HitSound");
  r.add<MatchScore>("MatchScore");
  r.add<Patrol>("Patrol");
  r.add<PinDeck>("PinDeck");
  r.add<PointAlongFlight>("PointAlongFlight");
}

}  // namespace sports
