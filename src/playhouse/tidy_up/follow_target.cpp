#include "playhouse/tidy_up/follow_target.h"

#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "playhouse/list_access.h"

namespace playhouse {

void FollowTarget::start() {
  if (DropParticle) DropParticle->stop();
  if (traget.empty()) traget.emplace_back();
  if (!traget[0]) engine::log("FollowTarget on '" + object().path() + "': no target; the item never snaps");
  StartPos = transform().position();
}

// A missing target (empty entry or an index outside the list) leaves the item free.
void FollowTarget::update() {
  engine::SceneObject* place = entryOrNull(traget, 0);
  if (!place) return;
  if (reachedTarget) transform().setPosition(place->transform().position());
  engine::SceneObject* tested = entryOrNull(traget, tragetIndex);
  if (!tested) return;
  float d = engine::distance(tested->transform().position(), transform().position());
  if (d > tragetDistanceOffset) return;
  std::ostringstream text;
  text << d;
  engine::log(text.str());
  reachedTarget = true;
  transform().setLocalScale(place->transform().localScale());
  transform().setPosition(place->transform().position());
  transform().setRotationZ(place->transform().rotationZ());
}

void FollowTarget::onPointerRelease() {
  if (!reachedTarget) {
    transform().setPosition(StartPos);
    return;
  }
  engine::SceneObject* place = entryOrNull(traget, 0);
  if (DropParticle && place) {
    DropParticle->transform().setPosition(place->transform().position());
    DropParticle->play();
  }
  startRoutine(stopParticle());
}

// The item still lies on its target, so the next frame snaps it again: a
// snapped item stays for good.
engine::Routine FollowTarget::stopParticle() {
  co_await engine::wait(2);
  reachedTarget = false;
  if (DropParticle) DropParticle->stop();
}

}  // namespace playhouse
