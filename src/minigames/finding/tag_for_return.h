#pragma once
// Tells the camera panning that a "FindCar" or "FindKid" figure is held.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace minigames {

class TagForReturn : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<TagForReturn>&) {}

  // A flag of its own, apart from CarFindGame::isCarfind.
  static inline bool isCarfind = false;

  void onPointerPress() override;
  void onPointerRelease() override;
};

}  // namespace minigames
