#pragma once
// The counting game in nine stages. The child drags the piece onto the
// stage's target (objects named "Finding11" .. "Finding91"): children cheer at
// the touch and the number is spoken 4 s later. Let go after a right touch,
// the piece jumps to its drop place; 2 s later the stage's group is sent off
// screen and the next stage's animation fires, 3 s later the next group shows.
// Sounds come from the play-house catalogue in "PlayRoomHome" and from the
// Play Zone catalogue elsewhere; spoken numbers always from the Play Zone's.
// Where the stages carry their levels (CountingStage), the number spoken is
// the stage's count at the child's level, and the game is a round of the
// child's counting ladder.
#include <vector>

#include "engine/render/animator.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "playhouse/numbers/counting_round.h"

namespace playhouse {

class CountingStage;

class NumbersMan : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<NumbersMan>& c) {
    c.field("DropObject", &NumbersMan::DropObject)
        .field("numberanimators", &NumbersMan::numberanimators)
        .field("NumbersParent", &NumbersMan::NumbersParent);
  }

  // True while the piece is pressed or dragged; read by the camera panning.
  static inline bool ismoving = false;

  engine::Ref<engine::SceneObject> DropObject;
  // Entry r + 1 is triggered when stage r is done.
  std::vector<engine::Ref<engine::Animator>> numberanimators;
  // Entry r is the group of objects of stage r.
  std::vector<engine::Ref<engine::SceneObject>> NumbersParent;

  void start() override;
  void onPointerPress() override;
  void onPointerDrag() override;
  void onPointerRelease() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onDestroy() override;

  // Index of the stage whose target was last touched.
  int stage() const { return i; }

 private:
  struct Target;
  static const Target kTargets[9];

  engine::Routine NewNumber();
  engine::Routine NumbersSaying(int value);
  bool inPlayHouse() const;
  void playDrag();
  void playCheer();
  CountingStage* stageAt(int stage) const;
  void countRelease(bool right);
  void endRound();

  engine::Vec3 DropObjectPos{};
  bool is1 = false, is2 = false, is3 = false, is4 = false, is5 = false;
  bool is6 = false, is7 = false, is8 = false, is9 = false, is10 = false;
  int i = 0;
  CountingRound round_;
  bool levelled_ = false;
  bool roundCounted_ = false;
};

}  // namespace playhouse
