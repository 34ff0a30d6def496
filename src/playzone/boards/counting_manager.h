#pragma once
// The counting board: shows the group of 1 to 10 pictures chosen by a button
// and counts it aloud, one picture and one spoken number a second, starting
// at once. All 55 pictures sit in one flat list, group after group.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/reflect.h"

namespace playzone {

class countingManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<countingManager>& c) {
    using C = countingManager;
    c.field("ImagesContains", &C::ImagesContains)
        .field("imagecontainElements", &C::imagecontainElements)
        .op("PlayLettersOnebyOne", &C::PlayLettersOnebyOne)
        .op("SayNumber", &C::SayNumber)
        .op("ChangeScales", &C::ChangeScales);
  }

  void PlayLettersOnebyOne(int value);
  void SayNumber(int i);
  // One counting step.
  void ChangeScales();

  int counted() const { return ChangeNumber; }
  int groupSize() const { return values; }
  int groupStart() const { return scalefactor; }

 private:
  int ChangeNumber = 0;
  int values = 0;
  int scalefactor = 0;
  std::vector<engine::Ref<engine::SceneObject>> ImagesContains;
  std::vector<engine::Ref<engine::RectTransform>> imagecontainElements;
};

}  // namespace playzone
