#pragma once
// The play-house sound catalogue. Callers reach it through `instance` and call
// one operation per sound; each plays its clip as a one-shot on the
// catalogue's own audio source, so sounds overlap and none interrupts another.
// For its first 5.5 s the source is muted.
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace playhouse {

class SavehomeAudio : public engine::Component {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  static void reflect(engine::ClassBuilder<SavehomeAudio>& c) {
    using S = SavehomeAudio;
    c.field("kidsCheering", &S::kidsCheering)
        .field("NumbersSaying", &S::NumbersSaying)
        .field("ShapeSaying", &S::ShapeSaying)
        .field("AlphabetSaying", &S::AlphabetSaying)
        .field("drag", &S::drag)
        .field("drop", &S::drop)
        .field("winGmae", &S::winGmae)
        .field("loseGame", &S::loseGame)
        .field("findLetterAlphabet", &S::findLetterAlphabet)
        .field("BalloonPop", &S::BalloonPop)
        .field("pianoKeys", &S::pianoKeys)
        .field("dropforpuzzle", &S::dropforpuzzle)
        .field("PuzzlePass", &S::PuzzlePass)
        .field("trashThrowN", &S::trashThrowN)
        .op("KidsCheering", &S::KidsCheering)
        .op("Drag", &S::Drag)
        .op("Drop", &S::Drop)
        .op("Drop2", &S::Drop2)
        .op("puzzlepass", &S::puzzlepass)
        .op("trashthrow", &S::trashthrow)
        .op("NumbersSay", &S::NumbersSay)
        .op("ShapeSay", &S::ShapeSay)
        .op("AlphabetSay", &S::AlphabetSay)
        .op("FindLetterSay", &S::FindLetterSay)
        .op("BalloonPopfx", &S::BalloonPopfx)
        .op("pianoKeysfx", &S::pianoKeysfx);
  }

  // The registered catalogue: the first created while none lived. A
  // catalogue of an unloaded scene reads as empty, so the next scene's takes over.
  static inline engine::Ref<SavehomeAudio> instance;

  Clip kidsCheering;
  std::vector<Clip> NumbersSaying;
  std::vector<Clip> ShapeSaying;
  std::vector<Clip> AlphabetSaying;
  Clip drag;
  Clip drop;
  Clip winGmae;   // no operation plays it
  Clip loseGame;  // no operation plays it
  std::vector<Clip> findLetterAlphabet;
  Clip BalloonPop;
  std::vector<Clip> pianoKeys;
  Clip dropforpuzzle;
  Clip PuzzlePass;
  Clip trashThrowN;

  void awake() override;
  void start() override;

  void KidsCheering();
  void Drag();
  void Drop();
  void Drop2();
  void puzzlepass();
  void trashthrow();
  // The indexed operations throw std::out_of_range for an index outside
  // their list, after playing nothing; that ends the calling handler.
  void NumbersSay(int i);
  void ShapeSay(int i);
  void AlphabetSay(int i);
  void FindLetterSay(int i);
  void BalloonPopfx();
  void pianoKeysfx(int i);

  engine::Routine sound();

 private:
  void playOne(const Clip& clip, const char* operation);
  void playAt(const std::vector<Clip>& clips, int i, const char* operation, const char* list);

  engine::Ref<engine::AudioSource> audiosource;
};

// The registered play-house catalogue, or nullptr after a log line naming
// `caller` (the games then go on without that sound).
SavehomeAudio* houseSounds(const std::string& caller);

}  // namespace playhouse
