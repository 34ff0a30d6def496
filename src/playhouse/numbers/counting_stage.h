#pragma once
// One stage of the counting game as each level draws it. The ducks and the
// cards' pictures exist once per level; the stage shows those of the child's
// level when it first shows and keeps them for the round. The card objects
// themselves (the right one with its trigger) are the same at every level,
// so the game, the hand hint and the ending find them whatever is shown.
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace playhouse {

class CountingStage : public engine::Component {
 public:
  static constexpr const char* kLevelFamily = "counting";

  static void reflect(engine::ClassBuilder<CountingStage>& c) {
    c.field("counts", &CountingStage::counts)
        .field("shown", &CountingStage::shown)
        .field("shownAt", &CountingStage::shownAt)
        .field("wrongCards", &CountingStage::wrongCards)
        .field("cardSize", &CountingStage::cardSize);
  }

  // Entry k: the ducks to count at level k + 1 (the right card's number).
  std::vector<int> counts;
  // Objects drawn at one level only: entry k belongs to level shownAt[k].
  std::vector<engine::Ref<engine::SceneObject>> shown;
  std::vector<int> shownAt;
  // The two cards that are not the count.
  std::vector<engine::Ref<engine::SceneObject>> wrongCards;
  // A card's face, as wide and high as the right card's trigger.
  float cardSize = 2.2f;

  void awake() override;

  // The level this stage plays at, read from the child's place on the ladder
  // the first time it is asked (at the latest when the stage shows); held
  // to the levels the stage has counts for.
  int level();
  // The ducks shown, 0 when the scene gives no counts.
  int count();
  // Whether `point` lies on the face of one of the wrong cards on screen.
  bool onAWrongCard(engine::Vec3 point) const;

 private:
  int level_ = 0;
};

}  // namespace playhouse
