#pragma once
// The three say-and-pulse boards (letters, numbers, shapes) in one
// implementation; each class is a row of BoardRow. A tap speaks an item and
// pops its button; the one-by-one walk speaks and pops every item at a fixed
// pace through the repeating delayed call "ChangeScales"; the song button
// plays the board's song.
#include <vector>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/rect_transform.h"
#include "engine/reflect.h"
#include "playzone/sound_manager_play_zone.h"

namespace playzone {

struct BoardRow {
  int items;
  void (SoundManagerPlayZone::*speak)(int);
  void (SoundManagerPlayZone::*song)();
  double firstDelay;  // of the walk
  double interval;
  // Numbers and shapes: a tap needs _soundmanager and its NumberPlaySong
  // clip, and restarts _audiosource.
  bool tapRestartsSource;
  bool cancelStopsSource;
};

class SayPulseBoard : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> _audiosource;

  void start() override;

  void ChangeScale(int value);
  void PlayLettersOnebyOne();
  void PlaySong();
  void cancelinvoke();
  // Speaks item i without a pop (SayAlphabet on the letter board, SayNumber on the others).
  void sayItem(int i);
  // One step of the walk.
  void ChangeScales();

  int nextItem() const { return ChangeNumber; }

 protected:
  explicit SayPulseBoard(const BoardRow& row) : row_(row) {}

  // The fields and operations of a board class, in its declared order.
  template <class T>
  static void reflectBoard(engine::ClassBuilder<T>& c, const char* buttonsField, const char* sayOperation,
                           bool hasCatalogueField) {
    using B = SayPulseBoard;
    if (hasCatalogueField) c.field("_soundmanager", &B::_soundmanager);
    c.field("_audiosource", &B::_audiosource)
        .field(buttonsField, &B::buttons)
        .field("_onebyoneButton", &B::_onebyoneButton)
        .op("ChangeScale", &B::ChangeScale)
        .op("PlayLettersOnebyOne", &B::PlayLettersOnebyOne)
        .op("PlaySong", &B::PlaySong)
        .op("cancelinvoke", &B::cancelinvoke)
        .op(sayOperation, &B::sayItem)
        .op("ChangeScales", &B::ChangeScales);
  }

  void backToIdle();

  int ChangeNumber = 0;
  engine::Ref<SoundManagerPlayZone> _soundmanager;
  std::vector<engine::Ref<engine::RectTransform>> buttons;
  engine::Ref<engine::SceneObject> _onebyoneButton;

 private:
  const BoardRow& row_;
};

}  // namespace playzone
