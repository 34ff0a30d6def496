#pragma once
// The vehicle parade. One vehicle at a time stands by the signal light; a
// press on it (mouseDownUp) sends it off to the right at 4 units a second
// with bursts and a smoke trail, shows the next vehicle 2 s later with the
// light at wait, and 5 s after that the light shows go and the new vehicle
// can be pressed. After the last vehicle the parade starts again with the
// first, back at its starting place. Opening the scene again starts the
// parade afresh: the press flags of an earlier visit are cleared on start.
#include <vector>

#include "engine/render/animator.h"
#include "engine/physics/collider.h"
#include "engine/core/component.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/reflect.h"
#include "engine/render/sprite_display.h"

namespace minigames {

class AirGroundSeaManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<AirGroundSeaManager>& c) {
    using T = AirGroundSeaManager;
    c.field("_vehicles", &T::_vehicles)
        .field("_animators", &T::_animators)
        .field("_colliders", &T::_colliders)
        .field("_lights", &T::_lights)
        .field("lightsSprite", &T::lightsSprite)
        .field("_particle", &T::_particle)
        .field("_particle2", &T::_particle2)
        .field("_particle3", &T::_particle3)
        .field("isfor", &T::isfor);
  }

  std::vector<engine::Ref<engine::SceneObject>> _vehicles;
  std::vector<engine::Ref<engine::Animator>> _animators;
  std::vector<engine::Ref<engine::Collider>> _colliders;
  engine::Ref<engine::SpriteDisplay> _lights;
  std::vector<std::shared_ptr<engine::Sprite>> lightsSprite;
  engine::Ref<engine::ParticleEffect> _particle, _particle2, _particle3;
  int i = 0;
  bool isfor = false;  // not read

  void start() override;
  void update() override;

  engine::Routine Nextcar();
  engine::Routine transformcar();

  // The vehicle that drives off: the one before `i`, the last one once the
  // parade has started again; -1 before the first press.
  int departing() const;

 private:
  void showLight(int which);
  void bringOn(int index);

  std::vector<engine::Vec3> startPositions_;
  bool lapped_ = false;
};

}  // namespace minigames
