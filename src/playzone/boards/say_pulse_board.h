#pragma once
// The three say-and-pulse boards (letters, numbers, shapes) in one
// implementation; each class is a row of kBoardRows (in say_pulse_board.cpp). A tap speaks an item and
// pops its button; the one-by-one walk speaks and pops every item at a fixed
// pace through the repeating delayed call "ChangeScales"; the song button
// plays the board's song.
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/reflect.h"
#include "playzone/hub/sound_manager_play_zone.h"

namespace playzone {

struct BoardRow {
  const char* className;
  const char* buttonsField;   // the scene field of the item buttons
  const char* sayOperation;   // the operation that speaks one item without a pop
  bool hasCatalogueField;     // reflects _soundmanager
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

// Every board's row, in registration order.
std::span<const BoardRow> boardRows();
// The row of a board class; a name without a row is a programming error and throws.
const BoardRow& boardRow(std::string_view className);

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
  static void reflectBoard(engine::ClassBuilder<T>& c, const BoardRow& row) {
    using B = SayPulseBoard;
    if (row.hasCatalogueField) c.field("_soundmanager", &B::_soundmanager);
    c.field("_audiosource", &B::_audiosource)
        .field(row.buttonsField, &B::buttons)
        .field("_onebyoneButton", &B::_onebyoneButton)
        .op("ChangeScale", &B::ChangeScale)
        .op("PlayLettersOnebyOne", &B::PlayLettersOnebyOne)
        .op("PlaySong", &B::PlaySong)
        .op("cancelinvoke", &B::cancelinvoke)
        .op(row.sayOperation, &B::sayItem)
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
