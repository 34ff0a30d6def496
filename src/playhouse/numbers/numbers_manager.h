#pragma once
// A drag-and-snap number piece. Held, it follows the pointer at a twenty-fifth
// of the pointer's travel; let go within 0.08 in x and 0.01 in y of its place
// (local positions, both inclusive) it snaps there, otherwise it goes back to
// where it started.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace playhouse {

class NumbersManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<NumbersManager>& c) {
    c.field("CorrectForm", &NumbersManager::CorrectForm);
  }

  // True while a piece is held; shared by every piece of this class, so all
  // of them follow the pointer while any one is held.
  static inline bool ismoving = false;

  engine::Ref<engine::SceneObject> CorrectForm;

  void start() override;
  void onPointerPress() override;
  void update() override;
  void onPointerRelease() override;

 private:
  engine::Vec3 ResetPos{};
  float PositionX = 0;
  float PositionY = 0;
  bool StarNumbersButton = false;
  int i = 0;
};

}  // namespace playhouse
