#pragma once
// Pans a wide scene with the finger: the world point pressed stays under the
// finger while the camera moves along x (0.16 to 500) at a fixed height.
// After a release the camera snaps to a station when it has come to rest in
// one of eight catch zones; anywhere else it glides to the nearest station,
// so a swipe never leaves two games half in view. While a game piece is held (the play house's
// dragged numbers and room pieces, the finding games' held figures) the
// camera neither pans nor snaps.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace minigames {

class CameraMoveTouch : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<CameraMoveTouch>& c) {
    c.field("z", &CameraMoveTouch::z)
        .field("hitsprite", &CameraMoveTouch::hitsprite)
        .op("LeftMouseDrag", &CameraMoveTouch::LeftMouseDrag);
  }

  engine::Vec3 hit_position{};
  engine::Vec3 current_position{};
  engine::Vec3 camera_position{};
  float z = 0;             // not read
  bool hitsprite = false;  // not read
  // From a release until the next held frame; snapping runs while it is set.
  bool isfit = false;

  void update() override;

  // Moves the camera by the pointer's travel since the press.
  void LeftMouseDrag();

  // True while any held-piece flag holds the camera.
  static bool panHeld();
  // Snaps x through the catch zones, each row against the x left by the rows before.
  static float snapX(float x, bool& snapped);
  // The station x closest to x.
  static float nearestStop(float x);
  // One frame of the glide towards the nearest station.
  static float glideX(float x, float dt);
};

}  // namespace minigames
