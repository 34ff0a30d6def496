#pragma once
// A paged menu on the content object of a scroll view: it snaps harder than
// the learning carousels, swells the page in view, switches page-dependent
// objects (and, offline, the pictures that stand in for network content)
// and locks its buttons for half a second after each step. It speaks nothing.
#include <vector>

#include "engine/ui/button.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace playzone {

class Swipemenu : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<Swipemenu>& c) {
    using S = Swipemenu;
    c.field("scroollbar", &S::scroollbar)
        .field("prevButton", &S::prevButton)
        .field("active", &S::active)
        .field("_images", &S::_images)
        .field("ButtonsNextPre", &S::ButtonsNextPre)
        .op("next", &S::next)
        .op("prev", &S::prev);
  }

  engine::Ref<engine::SceneObject> scroollbar;
  engine::Ref<engine::SceneObject> prevButton;
  std::vector<engine::Ref<engine::SceneObject>> active;
  std::vector<engine::Ref<engine::SceneObject>> _images;
  std::vector<engine::Ref<engine::Button>> ButtonsNextPre;

  void start() override;
  void update() override;

  void next();
  void prev();
  engine::Routine enableanddisable();

  int currentPosition() const { return position; }
  float scrollPos() const { return scrool_pos; }

 private:
  void showOfflinePictures();
  void switchPageObjects();
  void swellPageInView();

  float scrool_pos = 0;
  std::vector<float> pos;
  int position = 0;
  float d_ = 0;
  bool warnedNoBar_ = false;
};

}  // namespace playzone
