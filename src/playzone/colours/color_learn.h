#pragma once
// The colour-learning board: each colour button sets the central picture,
// the swatch's material colour and the one caption shown, and speaks the
// colour's name.
#include <memory>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"

namespace playzone {

class ColorLearn : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ColorLearn>& c) {
    using C = ColorLearn;
    c.field("_middleIMG", &C::_middleIMG)
        .field("_middleİmage", &C::_middleİmage)
        .field("im1", &C::im1)
        .field("materialColors", &C::materialColors)
        .field("colortxt", &C::colortxt)
        .op("ChangeColor", &C::ChangeColor);
  }

  void start() override;

  // An index outside the pictures or the swatch colours changes nothing.
  void ChangeColor(int value);

 private:
  std::vector<std::shared_ptr<engine::Sprite>> _middleIMG;
  engine::Ref<engine::Image> _middleİmage;
  engine::Ref<engine::Image> im1;
  std::vector<engine::Color> materialColors;
  std::vector<engine::Ref<engine::Text>> colortxt;
};

}  // namespace playzone
