#pragma once
// The root of a UI tree drawn over the world. A root canvas (one without a
// Canvas above it) scales its tree from the reference resolution to the
// screen: its object sits at the screen centre with uniform scale
// scaleFactor(), so world positions under it are screen pixels (origin bottom
// left) and its rectangle spans the screen in canvas units.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace engine {

class Canvas : public Component {
 public:
  static void reflect(ClassBuilder<Canvas>& c) {
    c.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder);
  }

  Vec2 referenceResolution{1280, 720};
  // 0 follows the width, 1 the height, in between a log-space blend.
  float matchWidthOrHeight = 0;
  // Canvases with a higher order draw over (and take touches before) lower ones.
  int sortingOrder = 0;

  // Screen pixels per canvas unit for the current screen size.
  float scaleFactor() const;
  // The screen in canvas units.
  Vec2 size() const;
  bool isRoot() const;

  // Places the object for the current screen; when the screen size changed,
  // the elements under it keep their anchored positions. Runs on creation,
  // on enable, every frame and before UI events are dispatched.
  void refresh();
  static void refreshAll(Runtime& runtime);

  void awake() override { refresh(); }
  void onEnable() override { refresh(); }
  void update() override { refresh(); }

 private:
  std::optional<Vec2> placedSize_;
};

}  // namespace engine
