#pragma once
// A piano key, named by its key number ("0" is the lowest): pressed, it
// plays its note over whatever sounds and flashes its highlight.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "minigames/piano/piano_manager.h"

namespace minigames {

class PianoSoundManaer : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<PianoSoundManaer>& c) {
    c.field("pianomanager", &PianoSoundManaer::pianomanager).op("pianoKeys", &PianoSoundManaer::pianoKeys);
  }

  engine::Ref<PianoManager> pianomanager;

  // Plays note i once through the play-house catalogue; a note it does not hold plays nothing.
  void pianoKeys(int i);

  // A key whose name is not a whole decimal number plays nothing and does not flash.
  void onPointerPress() override;
};

}  // namespace minigames
