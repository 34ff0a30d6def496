#pragma once
// The piano's key highlights: a flash lifts a highlight to alpha 0.4 and
// lets it settle at 0.2, 1.1 s after it began. Flashes of one key overlap;
// the later one writes last.
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/render/sprite_display.h"

namespace minigames {

class PianoManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<PianoManager>& c) {
    c.field("WhiteKeys", &PianoManager::WhiteKeys)
        .field("BlackKeys", &PianoManager::BlackKeys)
        .op("FadeAway", &PianoManager::FadeAway);
  }

  std::vector<engine::Ref<engine::SpriteDisplay>> WhiteKeys;  // highlights by key number
  std::vector<engine::Ref<engine::SpriteDisplay>> BlackKeys;  // not read

  void FadeAway(int i);

  // A highlight index outside WhiteKeys flashes nothing.
  engine::Routine spriteFade(int i);
};

}  // namespace minigames
