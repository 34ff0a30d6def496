#pragma once
// A row of nine menu pictures that swell and settle one after another, for
// as long as the object lives. Each pass lasts 4.5 s and a frame; its last
// tweens end about 10 s after it began, so passes overlap.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/reflect.h"

namespace playzone {

class MenuAnimations : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<MenuAnimations>& c) {
    c.field("Images", &MenuAnimations::Images);
  }

  std::vector<engine::Ref<engine::RectTransform>> Images;

  void start() override;

  engine::Routine ImagesAnimationMenu();

 private:
  void swell(std::size_t picture, float delay);
  void settle(std::size_t picture, float delay);
};

}  // namespace playzone
