#pragma once
// A UI graphic that makes its own mesh (ui_mesh.h) instead of a textured
// rectangle. The UI asks it for three things: its main texture (the UI's
// default white texture unless the class says otherwise), a rebuild when its
// rectangle changes size, and the mesh itself. It is maskable: a RectMask
// above it cuts it like any other graphic.
#include <memory>

#include "engine/storage/assets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class MeshGraphic : public Graphic {
 public:
  // 4 x 4 opaque white pixels, one for the process.
  static const std::shared_ptr<Texture>& whiteTexture();

  virtual std::shared_ptr<Texture> mainTexture() const { return whiteTexture(); }
  // The mesh as of now: rebuilt first when marked or when the rectangle's
  // size differs from the one it was built for.
  const UiMesh& mesh();
  void setVerticesDirty() { verticesDirty_ = true; }
  void setMaterialDirty() { materialDirty_ = true; }
  bool verticesDirty() const { return verticesDirty_; }
  // Cleared by the renderer once it has taken the new texture.
  bool takeMaterialDirty();
  // How many times the mesh was made.
  int rebuilds() const { return rebuilds_; }

 protected:
  // The rectangle's size changed: marks geometry and material for a rebuild.
  virtual void onRectTransformDimensionsChange();
  // Fills `mesh` (handed over cleared) from the rectangle.
  virtual void onPopulateMesh(UiMesh& mesh) = 0;

 private:
  UiMesh mesh_;
  Vec2 builtSize_{-1, -1};
  bool verticesDirty_ = true;
  bool materialDirty_ = true;
  int rebuilds_ = 0;
};

}  // namespace engine
