#pragma once
// Scratch-and-reveal cards: one card at a time, each a fresh copy of one of
// the `cards` templates (kept inactive in the scene) holding a picture under
// a DeleteSprite cover. Once `revealAt` of the cover's pixels are scratched
// away the rest of the cover goes, `cheer` plays and, `nextAfter` seconds
// later, the next card comes (round the list).
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/time/routine.h"

namespace minigames {

class DeleteSprite;

class ScratchCards : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ScratchCards>& c) {
    c.field("cards", &ScratchCards::cards)
        .field("revealAt", &ScratchCards::revealAt)
        .field("nextAfter", &ScratchCards::nextAfter)
        .field("audio", &ScratchCards::audio)
        .field("cheer", &ScratchCards::cheer)
        .field("onRevealed", &ScratchCards::onRevealed)
        .op("NextCard", &ScratchCards::NextCard)
        .op("ShowCard", &ScratchCards::ShowCard)
        .check([](const ScratchCards& self) { return self.configurationProblem(); });
  }

  std::vector<engine::Ref<engine::SceneObject>> cards;
  float revealAt = 0.7f;
  float nextAfter = 2.0f;
  engine::Ref<engine::AudioSource> audio;
  std::shared_ptr<engine::AudioClip> cheer;
  engine::Callbacks onRevealed;

  void start() override;
  void update() override;

  // An index outside the list is refused without effect.
  void ShowCard(int index);
  void NextCard();

  // What the scene configured that cannot work ("" when nothing).
  std::string configurationProblem() const;

  int cardIndex() const { return index_; }
  // The cover of the card on show, or nullptr.
  DeleteSprite* cover() const;
  bool revealed() const { return revealed_; }

 private:
  engine::Routine nextCardLater();

  engine::Ref<engine::SceneObject> shown_;
  int index_ = -1;
  bool revealed_ = false;
  engine::RoutineId pending_{};
};

}  // namespace minigames
