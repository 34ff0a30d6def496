/*
 * Lets an object be picked up, carried and put down. The press checks the tag, stores the grip
 * offset and switches the animator off; update() moves the object while it is held; the release
 * clears the flags and switches the animator on. GetMousePos() serves both press and update(), so
 * the offset is measured from the same kind of limited point it is later applied to.
 */
#include "playhouse/room/move_objects_manager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/render/animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "playhouse/pointer_world.h"

namespace playhouse {

bool parseDecimalTag(const std::string& tag, int& value) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t b = 0, e = tag.size();
  while (b < e && blank(tag[b])) ++b;
  while (e > b && blank(tag[e - 1])) --e;
  // std::from_chars takes a minus but no plus, so "+7" needs its sign skipped to give 7.
  if (b < e && tag[b] == '+') ++b;
  if (b == e) return false;
  auto [end, ec] = std::from_chars(tag.data() + b, tag.data() + e, value);
  // The whole text must be used up: "12a" fails, though value already holds 12 by then.
  return ec == std::errc() && end == tag.data() + e;
}

// The limits are taken around the object's local x while the pointer is a
// world point; the room's objects sit under an unmoved parent.
void MoveObjectsManager::GetMousePos() {
  float localX = transform().localPosition().x;
  engine::Vec3 w = pointerWorldPoint(runtime());
  // The window moves along with the object: at local x 3 it runs from -2 to 5.
  mousePos = {std::clamp(w.x, localX - 5.f, localX + 2.f), std::clamp(w.y, -5.f, 5.f), w.z};
}

void MoveObjectsManager::setAnimatorEnabled(bool enabled) {
  if (auto* animator = getComponent<engine::Animator>()) animator->setEnabled(enabled);
}

void MoveObjectsManager::onPointerPress() {
  int tag = 0;
  if (!parseDecimalTag(object().tag(), tag)) {
    engine::log("MoveObjectsManager: tag '" + object().tag() + "' of '" + object().path() +
                "' is not a decimal number; the object cannot be picked up");
    return;
  }
  // The range decides only the flag; an object tagged 250 can still be dragged.
  if (tag >= 1 && tag <= 100) hitsprite = true;
  if (!runtime().input().wentDown()) return;
  GetMousePos();
  engine::Vec3 local = transform().localPosition();
  startPosX = mousePos.x - local.x;
  startPosY = mousePos.y - local.y;
  isBeingHeld = true;
  setAnimatorEnabled(false);
}

void MoveObjectsManager::update() {
  if (!isBeingHeld) return;
  GetMousePos();
  transform().setLocalPosition({mousePos.x - startPosX, mousePos.y - startPosY, 0});
}

void MoveObjectsManager::onPointerRelease() {
  hitsprite = false;
  isBeingHeld = false;
  setAnimatorEnabled(true);
}

}  // namespace playhouse
