#pragma once
// Marks what only makes sense while outside addresses can open (the hub's
// photos, videos, mail and apps icons and their labels): with outside links
// off (kiosk mode) the object hides itself on creation, so a child is never
// shown a button that cannot do anything.
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace app {

class OutsideLinkOnly : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<OutsideLinkOnly>& c) { c.field("alsoHide", &OutsideLinkOnly::alsoHide); }

  // Hidden with it (an icon's label).
  std::vector<engine::Ref<engine::SceneObject>> alsoHide;

  void awake() override;
};

}  // namespace app
