#pragma once
#include <optional>

#include "engine/render/camera.h"
#include "engine/core/runtime.h"

namespace sports {

// The pointer's world point through the main camera, or nothing without one.
inline std::optional<engine::Vec2> pointerWorld(engine::Runtime& rt) {
  engine::Camera* cam = rt.mainCamera();
  if (!cam) return std::nullopt;
  return cam->screenToWorld(rt.input().position()).xy();
}

}  // namespace sports
