#pragma once
// An orthographic camera: what part of the world it shows (position of its
// object, orthographic size = half the visible height in world units), on
// which part of the screen (viewport, normalised), and which display layers.
#include <vector>

#include <string>

#include "engine/core/component.h"
#include "engine/scene/enum_field.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace engine {

class RenderImage;
class Shader;

// What a camera clears before it draws. Background: on the screen the first
// camera of the frame and any camera with a partial viewport clear to their
// background colour (opaque), into a target every camera does; SolidColor:
// always, with the colour's alpha into a target; Nothing: never.
enum class CameraClearFlags { Background, SolidColor, Nothing };
template <>
struct EnumNames<CameraClearFlags> {
  static constexpr bool defined = true;
  static constexpr const char* typeName = "camera clear flags";
  static constexpr std::array<const char*, 3> names{"Background", "SolidColor", "Nothing"};
};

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
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags);
  }

  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  // Bit n set = display layer n is drawn; -1 draws every layer.
  int cullingMask = -1;
  Rect viewport{0, 0, 1, 1};
  // Cameras draw from low to high depth; later ones over earlier ones.
  float depth = 0;
  CameraClearFlags clearFlags = CameraClearFlags::Background;
  // Off-screen target to draw into instead of the screen; not saved.
  RenderImage* targetTexture = nullptr;

  bool draws(int layer) const;

  // Takes every setting of `other` (size, background, mask, viewport, depth,
  // clear flags, target) and its object's position and rotation.
  void copyFrom(const Camera& other);
  // Draws the camera now, into its target (or its part of the screen),
  // optionally with a replacement shader matched by tag `tag`; works for a
  // disabled camera too, which the frame never draws on its own.
  void render();
  void renderWithShader(const Shader& replacement, const std::string& tag);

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
  // The same into `into` (cleared first), whose storage is kept by the caller.
  static void inDrawOrder(const Runtime& runtime, std::vector<Camera*>& into);
};

}  // namespace engine
