/*
 * While the pointer is held, the object's height is its height at the press plus the pointer's
 * world travel since, recomputed each frame rather than accumulated.
 */
#include "minigames/camera/menu_dra.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/core/runtime.h"

namespace minigames {

void MenuDra::update() {
  const engine::Input& in = runtime().input();
  if (in.wentDown()) {
    hit_position = {in.position().x, in.position().y, 0};
    camera_position = transform().position();
  }
  if (!in.held()) return;
  engine::Camera* camera = runtime().mainCamera();
  if (!camera) return;
  current_position = {in.position().x, in.position().y, camera_position.y};
  hit_position.z = camera_position.y;
  engine::Vec3 a = camera->screenToWorld(current_position);
  engine::Vec3 b = camera->screenToWorld(hit_position);
  // The clamp leaves the stored start alone: from y 9 a travel of 3 gives 10, and easing back to a
  // travel of 0.5 gives 9.5.
  transform().setPosition(
      {0.95f, std::clamp(camera_position.y + (a.y - b.y), 2.f, 10.f), camera_position.z + (a.z - b.z)});
}

}  // namespace minigames
