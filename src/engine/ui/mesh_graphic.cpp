/*
 * Keeps a cached mesh and rebuilds it on demand when it is marked dirty or its rectangle's size
 * has changed.
 */
#include "engine/ui/mesh_graphic.h"

#include "engine/ui/rect_transform.h"

namespace engine {

const std::shared_ptr<Texture>& MeshGraphic::whiteTexture() {
  static const std::shared_ptr<Texture> white = [] {
    auto t = std::make_shared<Texture>("UI/Default White", 4, 4);
    for (auto& p : t->pixels()) p = {255, 255, 255, 255};
    t->markChanged();
    return t;
  }();
  return white;
}

const UiMesh& MeshGraphic::mesh() {
  RectTransform* rt = rectTransform();
  const Rect r = rt ? rt->rect() : Rect{};
  // The built size starts at -1, so the first call differs from any ordinary rectangle. Moving
  // without resizing keeps the mesh.
  if (r.width != builtSize_.x || r.height != builtSize_.y) onRectTransformDimensionsChange();
  if (verticesDirty_) {
    mesh_.clear();
    onPopulateMesh(mesh_);
    builtSize_ = {r.width, r.height};
    verticesDirty_ = false;
    ++rebuilds_;
  }
  return mesh_;
}

bool MeshGraphic::takeMaterialDirty() {
  // Reading clears the flag, so each change is reported once.
  bool d = materialDirty_;
  materialDirty_ = false;
  return d;
}

void MeshGraphic::onRectTransformDimensionsChange() {
  setVerticesDirty();
  setMaterialDirty();
}

}  // namespace engine
