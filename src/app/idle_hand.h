#pragma once
// A hint for a child who does not know what to do: after `idleSeconds`
// without a press anywhere, the hand's picture shows and glides from a piece
// to its place, rests, and glides again; the first press hides it and starts
// the wait anew. Works on a sprite in the world and on an image of a canvas.
//
// The hint shows the first step k still to do: from[k] and to[k] both active,
// farther apart than `nearness` (x and y, world units), and for a hand in the
// world both in the main camera's view (a hand never points off screen).
// `offset`, in the hand's parent's units, puts the fingertip on the point.
// Once the game of `doneWith` is done there is nothing left to hint at.
#include <vector>

#include "app/play_again.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace app {

class IdleHand : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<IdleHand>& c) {
    c.field("from", &IdleHand::from)
        .field("to", &IdleHand::to)
        .field("nearness", &IdleHand::nearness)
        .field("offset", &IdleHand::offset)
        .field("idleSeconds", &IdleHand::idleSeconds)
        .field("glideSeconds", &IdleHand::glideSeconds)
        .field("restSeconds", &IdleHand::restSeconds)
        .field("doneWith", &IdleHand::doneWith);
  }

  std::vector<engine::Ref<engine::SceneObject>> from;
  std::vector<engine::Ref<engine::SceneObject>> to;
  float nearness = 0.05f;
  engine::Vec3 offset{};
  float idleSeconds = 6;
  float glideSeconds = 1.5f;
  float restSeconds = 0.8f;
  engine::Ref<PlayAgain> doneWith;

  void onEnable() override;
  void update() override;

  bool showing() const { return showing_; }
  // The step the hand shows, or -1.
  int step() const { return step_; }

 private:
  int stepToShow() const;
  bool inView(const engine::SceneObject& o) const;
  void show(bool on);
  float idle_ = 0;
  bool showing_ = true;
  int step_ = -1;
};

}  // namespace app
