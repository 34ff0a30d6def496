/*
 * Turns a press, the frames after it and a release into a drag. The press stores the grip offset,
 * update() applies it each frame, and the release either snaps the piece to CorrectForm or sends
 * it back. start() has to run before that, as it records the place to go back to.
 */
#include "playhouse/numbers/numbers_manager.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "playhouse/pointer_world.h"

namespace playhouse {

void NumbersManager::start() { ResetPos = transform().localPosition(); }

void NumbersManager::onPointerPress() {
  if (!runtime().input().wentDown()) return;
  engine::Vec3 w = pointerWorldPoint(runtime());
  engine::Vec3 local = transform().localPosition();
  PositionX = w.x - local.x;
  PositionY = w.y - local.y;
  ismoving = true;
  StarNumbersButton = true;
  engine::log("StartNumberButtoonTrue");
}

// The grip offset is taken in world units but the result is divided by 25,
// so the piece moves at a twenty-fifth of the pointer's travel.
void NumbersManager::update() {
  if (!ismoving) return;
  engine::Vec3 w = pointerWorldPoint(runtime());
  // The pointer steers x and y only; the piece keeps its own depth.
  float z = transform().localPosition().z;
  transform().setLocalPosition({(w.x - PositionX) / 25.f, (w.y - PositionY) / 25.f, z});
}

void NumbersManager::onPointerRelease() {
  ismoving = false;
  engine::Vec3 here = transform().localPosition();
  engine::Vec3 place = CorrectForm->transform().localPosition();
  // Both axes must pass: 0.05 off in x and 0.02 off in y fails on y, so the piece goes back.
  if (std::abs(here.x - place.x) <= 0.08f && std::abs(here.y - place.y) <= 0.01f) {
    transform().setLocalPosition(place);
    StarNumbersButton = false;
    engine::log("StartNumberButtoonFalse");
    ++i;
    engine::log("i: " + std::to_string(i));
  } else {
    transform().setLocalPosition(ResetPos);
  }
}

}  // namespace playhouse
