#include "minigames/camera/camera_move_touch.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/core/runtime.h"
#include "minigames/finding/car_find_game.h"
#include "minigames/finding/tag_for_return.h"
#include "playhouse/numbers/numbers_man.h"
#include "playhouse/room/move_objects_manager.h"

namespace minigames {

namespace {

struct CatchZone {
  float from, to, snap;  // both bounds belong to the zone
};

// Each snap value lies outside every zone, so a snapped camera is not caught again: 14 goes to
// 20.16, which no row matches.
const CatchZone kZones[] = {
    {12, 17, 20.16f},  {32, 38, 40.57f},   {52, 58, 60.95f}, {72, 78, 81.09f},
    {92, 98, 101.01f}, {108, 113, 121.5f}, {132, 137, 142},  {154, 159, 162.45f},
};

constexpr float kMinX = 0.16f, kMaxX = 500;
constexpr float kFixedY = -0.3084111f;

// The glide closes most of the gap quickly and never crawls: a quarter of a
// second brings the camera within a hair of its stop from anywhere on the strip.
constexpr float kGlideRate = 14;      // share of the gap closed per second, exponentially
constexpr float kGlideMinSpeed = 6;   // world units per second at the very end
constexpr float kAtStop = 1e-3f;

}  // namespace

bool CameraMoveTouch::panHeld() {
  return playhouse::MoveObjectsManager::hitsprite || playhouse::NumbersMan::ismoving || CarFindGame::isCarfind ||
         TagForReturn::isCarfind;
}

float CameraMoveTouch::snapX(float x, bool& snapped) {
  snapped = false;
  for (const CatchZone& zone : kZones) {
    if (x >= zone.from && x <= zone.to) {
      x = zone.snap;
      snapped = true;
    }
  }
  return x;
}

void CameraMoveTouch::update() {
  if (panHeld()) return;
  const engine::Input& in = runtime().input();
  if (in.wentDown()) {
    hit_position = {in.position().x, in.position().y, 0};
    camera_position = transform().position();
  }
  if (in.held()) {
    current_position = {in.position().x, in.position().y, 0};
    LeftMouseDrag();
    isfit = false;
  }
  if (in.wentUp()) isfit = true;
  else if (!isfit) return;
  bool snapped = false;
  engine::Vec3 p = transform().position();
  float x = snapX(p.x, snapped);
  if (snapped) {
    transform().setPosition({x, p.y, -10});
    return;
  }
  // Between the catch zones the camera would rest across two games; it glides
  // on to the nearest stop instead (and snaps as soon as it enters a zone).
  float glided = glideX(p.x, runtime().time().deltaTime);
  if (glided != p.x) transform().setPosition({glided, p.y, -10});
}

float CameraMoveTouch::nearestStop(float x) {
  float best = kZones[0].snap;
  for (const CatchZone& zone : kZones)
    if (std::fabs(zone.snap - x) < std::fabs(best - x)) best = zone.snap;
  return best;
}

float CameraMoveTouch::glideX(float x, float dt) {
  float gap = nearestStop(x) - x;
  if (std::fabs(gap) <= kAtStop) return x + gap;
  if (!(dt > 0)) return x;
  float step = std::max(std::fabs(gap) * (1 - std::exp(-kGlideRate * dt)), kGlideMinSpeed * dt);
  return std::fabs(gap) <= step ? x + gap : x + std::copysign(step, gap);
}

void CameraMoveTouch::LeftMouseDrag() {
  engine::Camera* camera = runtime().mainCamera();
  if (!camera) return;
  hit_position.z = camera_position.y;
  current_position.z = camera_position.y;
  // Both points are converted by the same camera in the same frame, so the camera's own movement
  // drops out of their difference. Subtracting it moves the camera against the finger: from x 50,
  // a travel of 3 gives 47.
  engine::Vec3 a = camera->screenToWorld(current_position);
  engine::Vec3 b = camera->screenToWorld(hit_position);
  transform().setPosition(
      {std::clamp(camera_position.x - (a.x - b.x), kMinX, kMaxX), kFixedY, camera_position.z - (a.z - b.z)});
}

}  // namespace minigames
