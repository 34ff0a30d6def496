/*
 * Places the pressed figure at the pointer's world position on each drag event and plays a sound
 * at either end, skipping the sound when no catalogue is returned.
 */
#include "minigames/finding/find_kid_drag_manager.h"

#include "engine/render/camera.h"
#include "engine/core/runtime.h"
#include "playhouse/savehome_audio.h"

namespace minigames {

void FindKidDragManager::onPointerPress() {
  ismoving = true;
  if (auto* house = playhouse::houseSounds("FindKidDragManager")) house->Drag();
}

void FindKidDragManager::onPointerDrag() {
  engine::Camera* camera = runtime().mainCamera();
  // Without a main camera the figure stays where it is.
  if (!camera) return;
  engine::Vec2 p = runtime().input().position();
  transform().setPosition(camera->screenToWorld(engine::Vec3{p.x, p.y, 10}));
  ismoving = true;
}

void FindKidDragManager::onPointerRelease() {
  if (auto* house = playhouse::houseSounds("FindKidDragManager")) house->Drop();
}

}  // namespace minigames
