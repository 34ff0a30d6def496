/*
 * Shows a line drawing as a private copy and floods its regions with the chosen colour. ShowPage
 * prepares the copied pixels, the lines for the fill, the sprite and the collider together. After
 * that update() turns a press into a page pixel and passes it to FillAt, which changes only the
 * copy. Until a page has been shown page_ is null, and update, FillAt and Save do nothing.
 */
#include "minigames/painting/colouring_page.h"

#include <string>

#include "engine/render/camera.h"
#include "engine/physics/collider.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_events.h"
#include "minigames/brush_stroke.h"
#include "minigames/painting/painting_store.h"

namespace minigames {

std::string ColouringPage::configurationProblem() const {
  if (pages.empty()) return "key 'pages': needs at least one page";
  for (auto& p : pages)
    if (p && !showsWholeTexture(*p))
      return "key 'pages': page '" + p->name + "' is a part of its texture; a page is a whole picture";
  if (colors.empty()) return "key 'colors': needs at least one colour";
  if (keepPaintings < 1) return "key 'keepPaintings': at least 1";
  if (!getComponent<engine::SpriteDisplay>()) return "needs a SpriteDisplay on its object";
  if (!getComponent<engine::Collider>()) return "needs a collider on its object";
  return "";
}

void ColouringPage::start() {
  display_ = getComponent<engine::SpriteDisplay>();
  ShowPage(0);
}

void ColouringPage::ShowPage(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= pages.size() || !display_) return;
  const auto& source = pages[static_cast<std::size_t>(index)];
  if (!source || !source->texture) return;
  pageIndex_ = index;
  page_ = std::make_shared<engine::Texture>(source->name + " (coloured)", source->texture->width(),
                                            source->texture->height());
  page_->pixels() = source->texture->pixels();
  page_->markChanged();
  // The lines have to be read while the copy is still uncoloured, so that a dark fill is not taken
  // for a line later.
  fill_.setLines(page_->pixels(), page_->width(), page_->height());
  // The sprite is copied as well, since pointing the shared one at page_ would change the picture
  // asset.
  auto sprite = std::make_shared<engine::Sprite>(*source);
  sprite->texture = page_;
  display_->sprite = std::move(sprite);
  // update() maps a hit to a pixel through the collider's bounds, so the box must match the
  // picture's size.
  if (auto* box = getComponent<engine::BoxCollider>()) {
    box->size = display_->sprite->worldSize();
    box->offset = {};
    box->shapeChanged();
  }
}

void ColouringPage::NextPage() {
  if (!pages.empty()) ShowPage((pageIndex_ + 1) % static_cast<int>(pages.size()));
}

void ColouringPage::PreviousPage() {
  // Adding the size first keeps the left side from going negative: from page 0 of 4, (0 + 4 - 1) %
  // 4 is 3, while -1 % 4 would be -1.
  if (!pages.empty()) ShowPage((pageIndex_ + static_cast<int>(pages.size()) - 1) % static_cast<int>(pages.size()));
}

void ColouringPage::SetColor(int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < colors.size()) color_ = index;
}

void ColouringPage::update() {
  engine::Input& in = runtime().input();
  if (!page_ || !in.wentDown() || runtime().ui().pointerOverUi()) return;
  engine::Camera* camera = runtime().mainCamera();
  if (!camera) return;
  engine::Vec3 world = camera->screenToWorld(in.position());
  // With no direction and no length the ray tests just the point under the pointer.
  engine::RaycastHit hit = runtime().physics().raycast({world.x, world.y}, {0, 0}, 0);
  if (!hit || &hit.collider->object() != &object()) return;
  if (auto p = pixelUnder(hit.point, hit.collider->bounds(), page_->width(), page_->height())) FillAt(p->x, p->y);
}

void ColouringPage::FillAt(int x, int y) {
  if (!page_ || colors.empty()) return;
  engine::Color32 c = engine::toColor32(colors[static_cast<std::size_t>(color_)]);
  // A colour configured as half transparent still fills opaque.
  c.a = 255;
  engine::PixelRect changed = fill_.fill(page_->pixels(), page_->width(), page_->height(), x, y, c);
  // A tap on a line changes nothing, so onFilled stays silent.
  if (changed.empty()) return;
  page_->markChanged(changed);
  onFilled.invoke();
}

void ColouringPage::Save() {
  if (!page_) return;
  if (savePainting(runtime(), *page_, keepPaintings, className() + " on '" + object().path() + "'")) onSaved.invoke();
  else onSaveFailed.invoke();
}

}  // namespace minigames
