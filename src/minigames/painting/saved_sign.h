#pragma once
// Shows that a picture was saved: a small picture pops up in the middle of
// the screen and flies to `flyTo` (where the way to the gallery is),
// shrinking, then hides. Bound to a save's onSaved.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/time/routine.h"
#include "engine/ui/rect_transform.h"

namespace minigames {

class SavedSign : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<SavedSign>& c) {
    c.field("sign", &SavedSign::sign).field("flyTo", &SavedSign::flyTo).op("Show", &SavedSign::Show);
  }

  engine::Ref<engine::RectTransform> sign;
  engine::Vec2 flyTo{-560, 290};

  void start() override;
  void Show();

 private:
  engine::Routine fly();
  engine::Vec2 home_{};
  engine::RoutineId flight_{};
};

}  // namespace minigames
