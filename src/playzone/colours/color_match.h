#pragma once
// The colour drag game, on the blob's own UI element: the child drags the
// blob onto the picture of its colour; pictures slide in three at a time, a
// matched one slides away and the blob takes the next colour, ten in all.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace playzone {

class ColorMatch : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ColorMatch>& c) {
    using C = ColorMatch;
    c.field("colors", &C::colors).field("_mainImage", &C::_mainImage).field("_aboveImages", &C::_aboveImages);
  }

  std::vector<engine::Color32> colors;
  engine::Ref<engine::Image> _mainImage;
  std::vector<engine::Ref<engine::Image>> _aboveImages;

  void start() override;

  unsigned uiHandlers() const override { return TakesDrag; }
  void onBeginDrag(const engine::PointerEventData& e) override;
  void onDrag(const engine::PointerEventData& e) override;
  void onEndDrag(const engine::PointerEventData& e) override;

  engine::Routine nextColor();

  int step() const { return index; }
  engine::Vec2 homePosition() const { return _startpos; }

 private:
  // Places the blob at a point of the main camera's world.
  void placeBlob(engine::Vec3 cameraWorld);
  void slideIn(std::size_t picture, float x, float delay);

  int index = 0;
  engine::Vec2 _startpos{};
};

// A position in text form: "(x, y, z)" with two decimals.
std::string positionText(engine::Vec3 p);

}  // namespace playzone
