#pragma once
// A movable object of the room. Held, it follows the pointer with its grip
// offset; the pointer point used each frame is limited to 5 units left and 2
// right of the object's current local x, and to -5 .. 5 in y. The object's tag
// must be a decimal integer; a tag from 1 to 100 raises `hitsprite` while held.
#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace playhouse {

class MoveObjectsManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<MoveObjectsManager>&) {}

  // True while an object tagged 1 to 100 is held; read by the camera panning.
  static inline bool hitsprite = false;

  void onPointerPress() override;
  void update() override;
  void onPointerRelease() override;

  bool held() const { return isBeingHeld; }

 private:
  void GetMousePos();
  void setAnimatorEnabled(bool enabled);

  float startPosX = 0;
  float startPosY = 0;
  bool isBeingHeld = false;
  engine::Vec3 mousePos{};
};

// The tag as a decimal integer (optional sign, surrounding blanks allowed), or false.
bool parseDecimalTag(const std::string& tag, int& value);

}  // namespace playhouse
