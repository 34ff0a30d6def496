#pragma once
// A figure of find the kid: it follows the finger while held and stays where
// it is dropped, with the play house's drag and drop sounds.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace minigames {

class FindKidDragManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<FindKidDragManager>&) {}

  // Set on press and on drag; no other component reads it.
  static inline bool ismoving = false;

  engine::Vec3 ScreenPoint{}, StartPos{};                                // not read
  bool is1 = false, is2 = false, is3 = false, is4 = false, is5 = false;  // not read
  bool is6 = false, is7 = false, is8 = false, is9 = false, is10 = false;

  void onPointerPress() override;
  void onPointerDrag() override;
  void onPointerRelease() override;
};

}  // namespace minigames
