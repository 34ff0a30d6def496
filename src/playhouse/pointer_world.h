#pragma once
#include "engine/core/math.h"

namespace engine {
class Camera;
class Runtime;
}  // namespace engine

namespace playhouse {

// The pointer's screen position as a world point through `camera`; `depth`
// is added to the camera's z.
engine::Vec3 pointerWorldPoint(const engine::Camera& camera, engine::Runtime& runtime, float depth = 0);
// The same through the main camera; throws when the scene has none, which
// ends the calling handler with one log line.
engine::Vec3 pointerWorldPoint(engine::Runtime& runtime, float depth = 0);

}  // namespace playhouse
