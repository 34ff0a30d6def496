/*
 * Works out which part of the screen and of the world a camera covers, converts points between the
 * two, and lists active cameras by depth. The conversions start from pixelRect, which scales the
 * normalised viewport by the current screen size, so results follow a resize with nothing cached.
 * Drawing goes to the runtime's graphics, with the target texture taking precedence over the
 * screen.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/graphics.h"
#include "engine/render/render_image.h"
#include "engine/core/runtime.h"
#include "engine/core/small_sort.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Turns counter-clockwise for positive degrees: (1, 0) by 90 becomes (0, 1).
Vec2 rotate(Vec2 v, float degrees) {
  float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// Layers outside 0 to 31 have no bit in the mask, and shifting by them would be undefined. A mask
// of 5 draws layers 0 and 2.
bool Camera::draws(int layer) const {
  if (layer < 0 || layer > 31) return false;
  return (static_cast<unsigned>(cullingMask) >> layer) & 1u;
}

void Camera::copyFrom(const Camera& other) {
  orthographicSize = other.orthographicSize;
  backgroundColor = other.backgroundColor;
  cullingMask = other.cullingMask;
  viewport = other.viewport;
  depth = other.depth;
  clearFlags = other.clearFlags;
  // Only the pointer is copied, so both cameras then draw into the same image.
  targetTexture = other.targetTexture;
  transform().setPosition(other.transform().position());
  transform().setRotationZ(other.transform().rotationZ());
}

namespace {
RenderImage screenOf(const Camera& c) { return RenderImage::screenArea(c.pixelRect()); }
}  // namespace

void Camera::render() {
  if (targetTexture) {
    runtime().graphics().drawCamera(*this, *targetTexture);
    return;
  }
  RenderImage screen = screenOf(*this);
  runtime().graphics().drawCamera(*this, screen);
}

void Camera::renderWithShader(const Shader& replacement, const std::string& tag) {
  if (targetTexture) {
    runtime().graphics().drawCamera(*this, *targetTexture, &replacement, tag);
    return;
  }
  RenderImage screen = screenOf(*this);
  runtime().graphics().drawCamera(*this, screen, &replacement, tag);
}

// At 800 x 600, a viewport of {0.5, 0, 0.5, 1} gives {400, 0, 400, 600}.
Rect Camera::pixelRect() const {
  auto w = static_cast<float>(runtime().screenWidth());
  auto h = static_cast<float>(runtime().screenHeight());
  return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.f;
}

Vec3 Camera::screenToWorld(Vec2 screen) const { return screenToWorld(Vec3{screen.x, screen.y, 0}); }

Vec3 Camera::screenToWorld(Vec3 screen) const {
  Rect r = pixelRect();
  Vec3 eye = transform().position();
  // An empty viewport has no scale to divide by, so every screen point maps to the camera's own
  // position.
  if (r.width <= 0 || r.height <= 0) return {eye.x, eye.y, eye.z + screen.z};
  // Offset from the viewport centre in world units, before the camera's turn.
  float unitsPerPixel = 2.f * orthographicSize / r.height;
  // The scale comes from the height alone and serves both axes. With size 3 and a full 800 x 600
  // viewport a pixel is 0.01 units, so (500, 300) lies 1 unit right of the camera; with the camera
  // turned 90 degrees, 1 unit above it.
  Vec2 offset{(screen.x - (r.x + r.width / 2)) * unitsPerPixel, (screen.y - (r.y + r.height / 2)) * unitsPerPixel};
  Vec2 w = rotate(offset, transform().rotationZ());
  return {eye.x + w.x, eye.y + w.y, eye.z + screen.z};
}

// Inverse of screenToWorld in x and y: the turn is undone first, then units become pixels. An
// empty view or zero size yields the viewport's centre.
Vec2 Camera::worldToScreen(Vec3 world) const {
  Rect r = pixelRect();
  Vec3 eye = transform().position();
  if (r.height <= 0 || orthographicSize == 0) return {r.x + r.width / 2, r.y + r.height / 2};
  Vec2 offset = rotate(Vec2{world.x - eye.x, world.y - eye.y}, -transform().rotationZ());
  float pixelsPerUnit = r.height / (2.f * orthographicSize);
  return {r.x + r.width / 2 + offset.x * pixelsPerUnit, r.y + r.height / 2 + offset.y * pixelsPerUnit};
}

// All four corners are needed because a turned view has its extremes at any of them: a 10 x 10
// view turned 45 degrees gives a rectangle about 14.1 on each side.
Rect Camera::worldViewRect() const {
  Rect r = pixelRect();
  Vec3 corners[4] = {screenToWorld(Vec2{r.x, r.y}), screenToWorld(Vec2{r.x + r.width, r.y}),
                     screenToWorld(Vec2{r.x, r.y + r.height}), screenToWorld(Vec2{r.x + r.width, r.y + r.height})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec3& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<Camera*> Camera::inDrawOrder(const Runtime& runtime) {
  std::vector<Camera*> out;
  inDrawOrder(runtime, out);
  return out;
}

void Camera::inDrawOrder(const Runtime& runtime, std::vector<Camera*>& into) {
  into.clear();
  runtime.forEachComponent<Camera>([&](Camera& c) {
    if (c.isActiveAndEnabled()) into.push_back(&c);
  });
  // The sort must be stable: cameras of equal depth keep the order they were visited in, so their
  // overlap does not change between frames.
  stableSortSmall(into.begin(), into.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

void FieldCodec<Rect>::load(const Json& j, Rect& v, LoadContext&, const std::string& key) {
  if (!j.is_array() || j.size() != 4) fieldTypeError(key, "[x, y, width, height]", j);
  for (auto& n : j)
    if (!n.is_number()) fieldTypeError(key, "[x, y, width, height]", j);
  v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

// Disabled or inactive cameras are passed over even when tagged, so the result can be null.
Camera* Runtime::mainCamera() const {
  Camera* found = nullptr;
  forEachComponent<Camera>([&](Camera& c) {
    if (c.isActiveAndEnabled() && c.object().compareTag("MainCamera")) found = &c;
    return found != nullptr;
  });
  return found;
}

}  // namespace engine
