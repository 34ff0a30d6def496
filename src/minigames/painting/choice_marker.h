#pragma once
// Shows which of a row of buttons is chosen (the colour, the brush): a ring,
// a sibling of the buttons, moves onto the chosen one. The buttons bind Mark
// with their index beside what they choose.
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/rect_transform.h"

namespace minigames {

class ChoiceMarker : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ChoiceMarker>& c) {
    c.field("choices", &ChoiceMarker::choices)
        .field("marker", &ChoiceMarker::marker)
        .field("startAt", &ChoiceMarker::startAt)
        .op("Mark", &ChoiceMarker::Mark);
  }

  std::vector<engine::Ref<engine::RectTransform>> choices;
  engine::Ref<engine::RectTransform> marker;
  // What is chosen when the screen opens.
  int startAt = 0;

  void start() override;
  // The ring on choice `index`; an index outside the row changes nothing.
  void Mark(int index);
  int marked() const { return marked_; }

 private:
  int marked_ = -1;
};

}  // namespace minigames
