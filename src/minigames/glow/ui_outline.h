#pragma once
// A rounded-rectangle ring around the element's rectangle, optionally
// filled, with the texture's u running along the ring and v across it.
#include <array>
#include <memory>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/ui/mesh_graphic.h"
#include "engine/scene/reflect.h"

namespace minigames {

class UIOutline : public engine::MeshGraphic {
 public:
  static void reflect(engine::ClassBuilder<UIOutline>& c) {
    reflectGraphic(c);
    c.field("m_Texture", &UIOutline::m_Texture)
        .field("_outlineWidth", &UIOutline::_outlineWidth)
        .field("_cornerRadius", &UIOutline::_cornerRadius)
        .field("_cornerSegments", &UIOutline::_cornerSegments)
        .field("_mappingBias", &UIOutline::_mappingBias)
        .field("_fillCenter", &UIOutline::_fillCenter)
        .state("_verts", [](const UIOutline& o) { return o.vertexState(); })
        .state("triangles", [](const UIOutline& o) { return o.triangleState(); })
        .check([](const UIOutline& o) { return o.configurationProblem(); });
  }

  std::shared_ptr<engine::Texture> m_Texture;
  float _outlineWidth = 100;
  float _cornerRadius = 50;
  int _cornerSegments = 1;
  float _mappingBias = 0.5f;
  bool _fillCenter = false;
  std::array<engine::Vec3, 4> _corners{};
  std::vector<engine::UiVertex> _verts;

  std::shared_ptr<engine::Texture> mainTexture() const override;
  // "" when the scene's values can be used, else what is wrong.
  std::string configurationProblem() const;

  // The ring of `rect` (local units) as the mesh has it; `segments` below 1 counts as 1.
  void generate(engine::Rect rect, engine::UiMesh& mesh);
  // The triangles of a ring of `vertexCount` vertices, three indices each:
  // pairs (inner, outer) along the ring, or triples with the centre.
  static std::vector<int> ringIndices(int vertexCount, bool fillCenter);
  // The ring of `rect`: its vertices, and the corners' centres it turns around.
  std::vector<engine::UiVertex> ring(engine::Rect rect, std::array<engine::Vec3, 4>& corners) const;
  // For a replay's inspect, the ring of the element's rectangle as it is now:
  // its vertices as [x, y, u, v], its triangles as vertex indices.
  std::vector<std::vector<float>> vertexState() const;
  std::vector<int> triangleState() const;

 protected:
  void onRectTransformDimensionsChange() override;
  void onPopulateMesh(engine::UiMesh& mesh) override;
};

}  // namespace minigames
