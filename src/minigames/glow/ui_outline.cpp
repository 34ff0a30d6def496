/*
 * Builds the outline mesh by walking the four corners of the rectangle and emitting an inner and
 * an outer vertex at every arc step, plus the centre when filled. ring computes the vertices and
 * ringIndices joins neighbouring steps, so both must agree on two or three vertices per step. Mesh
 * generation and the inspection methods share these two, which keeps the reported shape equal to
 * the drawn one.
 */
#include "minigames/glow/ui_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/rect_transform.h"

namespace minigames {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

std::shared_ptr<engine::Texture> UIOutline::mainTexture() const { return m_Texture ? m_Texture : whiteTexture(); }

std::string UIOutline::configurationProblem() const {
  if (_cornerSegments < 1) return "_cornerSegments must be 1 or more (segments per quarter arc)";
  if (!std::isfinite(_outlineWidth) || !std::isfinite(_cornerRadius) || !std::isfinite(_mappingBias))
    return "_outlineWidth, _cornerRadius and _mappingBias must be numbers";
  return "";
}

void UIOutline::onRectTransformDimensionsChange() {
  setVerticesDirty();
  setMaterialDirty();
}

void UIOutline::onPopulateMesh(engine::UiMesh& mesh) {
  engine::RectTransform* rt = rectTransform();
  generate(rt ? rt->rect() : engine::Rect{}, mesh);
}

void UIOutline::generate(engine::Rect rect, engine::UiMesh& mesh) {
  mesh.clear();
  _verts = ring(rect, _corners);
  for (const engine::UiVertex& v : _verts) mesh.addVertex(v);
  const std::vector<int> indices = ringIndices(mesh.vertexCount(), _fillCenter);
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) mesh.addTriangle(indices[i], indices[i + 1], indices[i + 2]);
}

std::vector<engine::UiVertex> UIOutline::ring(engine::Rect rect, std::array<engine::Vec3, 4>& corners) const {
  std::vector<engine::UiVertex> verts;
  // Zero segments would divide by zero below, so the ring holds to at least 1 even for values
  // configurationProblem rejects.
  const int segments = std::max(1, _cornerSegments);
  const float w = rect.width, h = rect.height;
  // The radius stops at half the shorter side, so opposite corners cannot cross: a 100 by 40
  // rectangle with radius 50 gets 20.
  const float r = std::min(std::min(w, h) * 0.5f, _cornerRadius);

  // Bottom left, top left, top right, bottom right, each moved inward by r.
  corners = {engine::Vec3{rect.x + r, rect.y + r, 0}, {rect.x + r, rect.y + h - r, 0},
             {rect.x + w - r, rect.y + h - r, 0}, {rect.x + w - r, rect.y + r, 0}};
  const float e0 = corners[1].y - corners[0].y, e1 = corners[2].x - corners[1].x;
  const std::array<float, 4> edges{e0, e1, e0, e1};

  // The bias picks the radius at which arc length is measured, from inner edge (0) to outer (1);
  // radius 50, width 100 and bias 0.5 give 100.
  const float m = r + _outlineWidth * std::clamp(_mappingBias, 0.f, 1.f);
  const float length = 2 * e0 + 2 * e1 + 2 * kPi * m;
  const float arcStep = (2 * kPi * m / 4) / static_cast<float>(segments);
  // A ring of no length (an empty rectangle, no width) keeps u at 0 until the closing pair.
  auto share = [length](float part) { return length > 0 && std::isfinite(length) ? part / length : 0.f; };

  const engine::Color32 colour = engine::toColor32(color);
  const engine::Vec3 centre{rect.x + w / 2, rect.y + h / 2, 0};
  float u = 0;
  for (int c = 0; c < 4; ++c)
    for (int j = 0; j <= segments; ++j) {
      // Each corner turns a quarter and starts where the previous one ended: corner 0 goes from
      // pointing down to pointing left, corner 1 from left to up.
      const float phi = (static_cast<float>(j) / static_cast<float>(segments)) * kPi / 2 + kPi / 2 -
                        1.5f * kPi * static_cast<float>(c);
      const engine::Vec2 d{std::cos(phi), -std::sin(phi)};
      const engine::Vec3 at = corners[static_cast<std::size_t>(c)];
      verts.push_back({{at.x + r * d.x, at.y + r * d.y, 0}, colour, {u, 0}});
      verts.push_back(
          {{at.x + (r + _outlineWidth) * d.x, at.y + (r + _outlineWidth) * d.y, 0}, colour, {u, 1}});
      if (_fillCenter) verts.push_back({centre, colour, {u, 0}});
      // Within an arc u grows by one arc step; after a corner's last vertex it grows by the
      // straight edge leading to the next corner.
      u += j < segments ? share(arcStep) : share(edges[static_cast<std::size_t>(c)]);
    }
  // The closing pair repeats the first positions with u at 1; reusing the first vertices would run
  // the last edge's texture back to 0.
  engine::UiVertex first = verts[0], second = verts[1];
  first.uv0 = {1, 0};
  second.uv0 = {1, 1};
  verts.push_back(first);
  verts.push_back(second);
  if (_fillCenter) {
    engine::UiVertex middle = verts[2];
    middle.uv0 = {1, 1};
    verts.push_back(middle);
  }

  return verts;
}

std::vector<int> UIOutline::ringIndices(int n, bool fillCenter) {
  std::vector<int> out;
  if (!fillCenter) {
    // One segment unfilled gives 18 vertices, so i runs from 0 to 14 and yields 8 quads.
    for (int i = 0; i < n - 2; i += 2) out.insert(out.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
  } else {
    for (int i = 0; i < n - 3; i += 3)
      out.insert(out.end(), {i, i + 1, i + 4, i, i + 4, i + 3, i + 2, i, i + 3, i + 2, i + 3, i + 5});
  }
  return out;
}

namespace {
engine::Rect rectOf(const UIOutline& o) {
  engine::RectTransform* rt = o.rectTransform();
  return rt ? rt->rect() : engine::Rect{};
}
}  // namespace

std::vector<std::vector<float>> UIOutline::vertexState() const {
  // A local array takes the corners, leaving _corners as the last generate call set it.
  std::array<engine::Vec3, 4> corners{};
  std::vector<std::vector<float>> out;
  for (const engine::UiVertex& v : ring(rectOf(*this), corners))
    out.push_back({v.position.x, v.position.y, v.uv0.x, v.uv0.y});
  return out;
}

std::vector<int> UIOutline::triangleState() const {
  std::array<engine::Vec3, 4> corners{};
  return ringIndices(static_cast<int>(ring(rectOf(*this), corners).size()), _fillCenter);
}

}  // namespace minigames
