#pragma once
// A draggable shape of the shape-sorting board. Let go while any outline has
// just accepted its shape, it lands on its own outline; otherwise it jumps
// back to where it was picked up.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace playhouse {

class ShapesManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ShapesManager>& c) { c.field("DropObject", &ShapesManager::DropObject); }

  // True while a shape is pressed or dragged; no component reads it.
  static inline bool ismoving = false;

  engine::Ref<engine::SceneObject> DropObject;  // the outline where this shape belongs

  void start() override;
  void onPointerPress() override;
  void onPointerDrag() override;
  void onPointerRelease() override;

  // Any of the twelve outline flags is1 .. is12.
  static bool anyOutlineAccepting();

 private:
  engine::Vec3 StartPos{};
  engine::Vec3 DropObjectPos{};
};

}  // namespace playhouse
