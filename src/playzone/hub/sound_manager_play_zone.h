#pragma once
// The Play Zone's voices and effects. Callers reach the catalogue through
// `instance` and call one operation per sound; every sound is a one-shot at
// volume scale 1 on the catalogue's own audio source, so sounds overlap and
// nothing is ever interrupted.
#include <memory>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace playzone {

class SoundManagerPlayZone : public engine::Component {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  static void reflect(engine::ClassBuilder<SoundManagerPlayZone>& c) {
    using S = SoundManagerPlayZone;
    c.field("drag", &S::drag)
        .field("drop", &S::drop)
        .field("kidsCheering", &S::kidsCheering)
        .field("SuccessSound", &S::SuccessSound)
        .field("AlphabetSaying", &S::AlphabetSaying)
        .field("AlphabetPlaySong", &S::AlphabetPlaySong)
        .field("AlphabetPhonetic", &S::AlphabetPhonetic)
        .field("NumbersSaying", &S::NumbersSaying)
        .field("NumberPlaySong", &S::NumberPlaySong)
        .field("NumbersSayingThird", &S::NumbersSayingThird)
        .field("ColorsSaying", &S::ColorsSaying)
        .field("PairCorrect", &S::PairCorrect)
        .field("_shapeSay", &S::_shapeSay)
        .field("ShapePairCorrect", &S::ShapePairCorrect)
        .field("_shapeWordsSay", &S::_shapeWordsSay)
        .field("_animalSay", &S::_animalSay)
        .field("_animalSoundSay", &S::_animalSoundSay)
        .op("SuccessSoundFX", &S::SuccessSoundFX)
        .op("AlphabetSay", &S::AlphabetSay)
        .op("AlphabetPlayingSong", &S::AlphabetPlayingSong)
        .op("AlphabetPhonetics", &S::AlphabetPhonetics)
        .op("NumberSay", &S::NumberSay)
        .op("NumberPlayingSong", &S::NumberPlayingSong)
        .op("NumbersSay", &S::NumbersSay)
        .op("Drag", &S::Drag)
        .op("Drop", &S::Drop)
        .op("KidsCheering", &S::KidsCheering)
        .op("ColorsSay", &S::ColorsSay)
        .op("PairCorrectSay", &S::PairCorrectSay)
        .op("ShapeSay", &S::ShapeSay)
        .op("PairShapeCorrectSay", &S::PairShapeCorrectSay)
        .op("ShapeWords", &S::ShapeWords)
        .op("AnimalSay", &S::AnimalSay)
        .op("AnimalSoundSay", &S::AnimalSoundSay);
  }

  // The registered catalogue: the first one created while none lived.
  static inline engine::Ref<SoundManagerPlayZone> instance;

  Clip drag;
  Clip drop;
  Clip SuccessSound;
  Clip NumberPlaySong;
  std::vector<Clip> NumbersSayingThird;

  void awake() override;
  void start() override;

  void SuccessSoundFX();
  void AlphabetSay(int i);
  void AlphabetPlayingSong();
  void AlphabetPhonetics(int i);
  void NumberSay(int i);
  void NumberPlayingSong();
  void NumbersSay(int i);
  void Drag();
  void Drop();
  void KidsCheering();
  void ColorsSay(int i);
  void PairCorrectSay();
  void ShapeSay(int i);
  void PairShapeCorrectSay();
  void ShapeWords(int i);
  void AnimalSay(int i);
  void AnimalSoundSay(int i);

 private:
  // Plays nothing before start, for an empty slot, or for an index outside the list.
  void playOne(const Clip& clip);
  void playAt(const std::vector<Clip>& clips, int i);

  engine::Ref<engine::AudioSource> audiosource;
  Clip kidsCheering;
  std::vector<Clip> AlphabetSaying;
  Clip AlphabetPlaySong;
  std::vector<Clip> AlphabetPhonetic;
  std::vector<Clip> NumbersSaying;
  std::vector<Clip> ColorsSaying;
  Clip PairCorrect;
  std::vector<Clip> _shapeSay;
  Clip ShapePairCorrect;
  std::vector<Clip> _shapeWordsSay;
  std::vector<Clip> _animalSay;
  std::vector<Clip> _animalSoundSay;
};

}  // namespace playzone
