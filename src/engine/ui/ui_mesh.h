#pragma once
// The geometry a UI graphic can make for itself: vertices in the graphic's
// local units (pivot at the origin) with a colour and texture coordinates,
// and triangles as index triples.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct UiVertex {
  Vec3 position;
  Color32 color{255, 255, 255, 255};
  Vec2 uv0;
};

class UiMesh {
 public:
  void clear() {
    vertices.clear();
    indices.clear();
  }
  void addVertex(const UiVertex& v) { vertices.push_back(v); }
  void addTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

  std::vector<UiVertex> vertices;
  std::vector<int> indices;
};

}  // namespace engine
