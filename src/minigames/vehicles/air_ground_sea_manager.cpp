#include "minigames/vehicles/air_ground_sea_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "engine/core/runtime.h"
#include "minigames/vehicles/mouse_down_up.h"
#include "minigames/whole_number.h"
#include "playhouse/list_access.h"

namespace minigames {

void AirGroundSeaManager::start() {
  runtime().prefs().deleteKey("i");
  mouseDownUp::isfor = false;
  mouseDownUp::istrans = false;
  // An empty entry still adds a position, which keeps the indexes in line with `_vehicles`.
  for (auto& v : _vehicles) startPositions_.push_back(v ? v->transform().position() : engine::Vec3{});
}

void AirGroundSeaManager::update() {
  if (mouseDownUp::isfor) {
    startRoutine(Nextcar());
    mouseDownUp::isfor = false;
  }
  if (mouseDownUp::istrans) startRoutine(transformcar());
}

// With four vehicles, i = 2 gives 1; i = 0 gives 3 after a full round and -1 before the first
// press.
int AirGroundSeaManager::departing() const {
  if (i > 0) return i - 1;
  return lapped_ ? static_cast<int>(_vehicles.size()) - 1 : -1;
}

void AirGroundSeaManager::showLight(int which) {
  if (auto* sprite = listEntry(lightsSprite, which)) _lights->sprite = *sprite;
}

// A vehicle coming round again starts from where it first stood, idling.
void AirGroundSeaManager::bringOn(int index) {
  engine::SceneObject* vehicle = playhouse::entryOrNull(_vehicles, index);
  if (!vehicle) return;
  if (lapped_) {
    if (index < static_cast<int>(startPositions_.size()))
      vehicle->transform().setPosition(startPositions_[static_cast<std::size_t>(index)]);
    // Like every later vehicle, it waits for the go light.
    if (auto* collider = playhouse::entryOrNull(_colliders, index)) collider->setEnabled(false);
  }
  // Turns back on the animator that transformcar() switched off when this vehicle last drove away.
  if (auto* animator = playhouse::entryOrNull(_animators, index)) animator->setEnabled(true);
  vehicle->setActive(true);
}

engine::Routine AirGroundSeaManager::Nextcar() {
  _particle3->play();
  // Advanced before the first wait, so departing() names the pressed vehicle from here on.
  i += 1;
  if (i >= static_cast<int>(_vehicles.size())) {
    i = 0;
    lapped_ = !_vehicles.empty();
  }
  engine::log("i" + std::to_string(i));
  _particle->play();
  _particle2->play();
  co_await engine::wait(1.0);

  _particle->stop();
  co_await engine::wait(1.0);

  _particle2->stop();
  showLight(0);
  // Hiding must come before bringOn(): in a parade of one, the leaving and the arriving vehicle
  // are the same entry.
  if (auto* gone = playhouse::entryOrNull(_vehicles, departing())) gone->setActive(false);
  bringOn(i);
  co_await engine::wait(5.0);

  if (auto* collider = playhouse::entryOrNull(_colliders, i)) collider->setEnabled(true);
  showLight(1);
}

// Each run moves the vehicle by a single step; the steady drive comes from update() starting a new
// run every frame.
engine::Routine AirGroundSeaManager::transformcar() {
  if (auto* animator = playhouse::entryOrNull(_animators, departing())) animator->setEnabled(false);
  co_await engine::wait(0.1);

  // Asked again after the wait, since `i` may have moved on meanwhile.
  engine::SceneObject* vehicle = playhouse::entryOrNull(_vehicles, departing());
  if (!vehicle) co_return;
  // A frame of 0.02 s gives 2 * 0.04 = 0.08 units, which is 4 units a second; frames longer than
  // 0.5 s are capped at 2 units.
  float step = 2.f * std::min(1.f, 2.f * runtime().time().deltaTime);
  engine::Vec3 p = vehicle->transform().position();
  engine::Vec3 moved{p.x + step, p.y, p.z};
  vehicle->transform().setPosition(moved);
  _particle3->transform().setPosition({moved.x - 1.2f, moved.y, moved.z});
}

}  // namespace minigames
