#pragma once
// Colouring pages: line drawings whose regions fill with the chosen colour
// on a tap (flood_fill.h). The page shows in the object's SpriteDisplay from
// a private copy of `pages[i]` (a whole texture), so the picture asset stays
// as it is; the object's collider covers the page. NextPage() and
// PreviousPage() go round the pages, each starting clean; Save() keeps the
// coloured page like a painting (painting_store.h).
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/render/sprite_display.h"
#include "minigames/painting/flood_fill.h"

namespace minigames {

class ColouringPage : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ColouringPage>& c) {
    c.field("pages", &ColouringPage::pages)
        .field("colors", &ColouringPage::colors)
        .field("keepPaintings", &ColouringPage::keepPaintings)
        .field("onFilled", &ColouringPage::onFilled)
        .field("onSaved", &ColouringPage::onSaved)
        .field("onSaveFailed", &ColouringPage::onSaveFailed)
        .op("SetColor", &ColouringPage::SetColor)
        .op("NextPage", &ColouringPage::NextPage)
        .op("PreviousPage", &ColouringPage::PreviousPage)
        .op("ShowPage", &ColouringPage::ShowPage)
        .op("Save", &ColouringPage::Save)
        .check([](const ColouringPage& self) { return self.configurationProblem(); });
  }

  std::vector<std::shared_ptr<engine::Sprite>> pages;
  std::vector<engine::Color> colors;
  int keepPaintings = 30;
  engine::Callbacks onFilled;
  engine::Callbacks onSaved;
  engine::Callbacks onSaveFailed;

  void start() override;
  void update() override;

  // An index outside the list is refused without effect.
  void SetColor(int index);
  void ShowPage(int index);
  void NextPage();
  void PreviousPage();
  void Save();
  // Fills the region of page pixel (x, y) with the chosen colour.
  void FillAt(int x, int y);

  // What the scene configured that cannot work ("" when nothing).
  std::string configurationProblem() const;

  const std::shared_ptr<engine::Texture>& page() const { return page_; }
  int pageIndex() const { return pageIndex_; }
  int colorIndex() const { return color_; }

 private:
  engine::Ref<engine::SpriteDisplay> display_;
  std::shared_ptr<engine::Texture> page_;
  int pageIndex_ = 0;
  int color_ = 0;
  FloodFill fill_;
};

}  // namespace minigames
