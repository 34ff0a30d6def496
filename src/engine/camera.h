#pragma once
// An orthographic camera: what part of the world it shows (position of its
// object, orthographic size = half the visible height in world units), on
// which part of the screen (viewport, normalised), and which display layers.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace engine {

// Rectangles in scene files: [x, y, width, height].
template <>
struct FieldCodec<Rect> : PlainCodec<Rect> {
  static const char* typeName() { return "rectangle"; }
  static void load(const Json& j, Rect& v, LoadContext& ctx, const std::string& key);
  static Json save(Rect v) { return Json::array({v.x, v.y, v.width, v.height}); }
};

class Camera : public Component {
 public:
  static void reflect(ClassBuilder<Camera>& c) {
    c.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("cullingMask", &Camera::cullingMask)
        .field("viewport", &Camera::viewport)
        .field("depth", &Camera::depth);
  }

  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  // Bit n set = display layer n is drawn; -1 draws every layer.
  int cullingMask = -1;
  Rect viewport{0, 0, 1, 1};
  // Cameras draw from low to high depth; later ones over earlier ones.
  float depth = 0;

  bool draws(int layer) const;

  // The viewport in screen pixels, and its size.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // Screen pixels (origin bottom left) to world; the z of the result is the
  // camera's z plus `depth`, the only effect depth has on an orthographic view.
  Vec3 screenToWorld(Vec2 screen) const;
  Vec3 screenToWorld(Vec3 screenAndDepth) const;
  Vec2 worldToScreen(Vec3 world) const;
  // The world rectangle the camera shows (axis-aligned; rotation widens it).
  Rect worldViewRect() const;

  // Enabled cameras of active objects, in drawing order (depth, then creation).
  static std::vector<Camera*> inDrawOrder(const Runtime& runtime);
};

}  // namespace engine
