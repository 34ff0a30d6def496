#pragma once
// The three say-and-pulse boards (letters, numbers, shapes) in one
// implementation; each class is a row of kBoardRows (in say_pulse_board.cpp). A tap speaks an item and
// pops its button; the one-by-one walk speaks and pops every item at a fixed
// pace through the repeating delayed call "ChangeScales"; the song button
// plays the board's song.
//
// The letter, number and shape boards climb a ladder (kBoardLevels): level 1 is the
// board as drawn, level 2 shows the scene's second set of cards, level 3 asks
// the child to find cards of the drawn board. Looking and listening is never
// wrong: a visit in which every card was tapped went well. A find round went
// well with few wrong taps and badly with many (FindRound). The level is
// read when a visit begins (the board's start, its panel opening, the next
// find round) and moves only when a visit or round is done.
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/storage/assets.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/reflect.h"
#include "playzone/boards/find_round.h"
#include "playzone/hub/sound_manager_play_zone.h"

namespace engine {
class Preferences;
}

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
  // The ladder the board climbs (nullptr: the board keeps one level) and
  // where an item found at the first try is kept for the progress page
  // (nullptr: nowhere).
  const char* levelFamily;
  void (*foundFirstTime)(engine::Preferences&, int item);
};

// Every board's row, in registration order.
std::span<const BoardRow> boardRows();
// The row of a board class; a name without a row is a programming error and throws.
const BoardRow& boardRow(std::string_view className);

// What a level of a board shows and asks, by the ladder's amount.
struct BoardLevel {
  int amount;
  bool secondCards;  // level2Pictures, spoken with level2Voices where the scene gives them
  bool find;         // find rounds on the drawn cards
};
std::span<const BoardLevel> boardLevels();

class SayPulseBoard : public engine::Component {
 public:
  using Pictures = std::vector<std::shared_ptr<engine::Sprite>>;
  using Voices = std::vector<std::shared_ptr<engine::AudioClip>>;

  // Seconds from a find, a wrong tap or the end of a round to the next question.
  static constexpr double kFirstAskAfter = 1.0;
  static constexpr double kAskAfterFind = 2.0;
  static constexpr double kAskAgainAfter = 1.5;
  static constexpr double kNextRoundAfter = 3.0;

  engine::Ref<engine::AudioSource> _audiosource;
  // The levels' cards and voices, by item (boards with a ladder only).
  Pictures level2Pictures;
  Voices level2Voices;
  Voices findVoices;
  // Where the levels' own voices are said, and the guide's source, hushed
  // when a find round begins so that its look-and-listen instruction stops.
  engine::Ref<engine::AudioSource> voiceSource;
  engine::Ref<engine::AudioSource> guideSource;
  // Shown while a find round plays: says the question again.
  engine::Ref<engine::SceneObject> askAgainButton;

  void start() override;

  void ChangeScale(int value);
  void PlayLettersOnebyOne();
  void PlaySong();
  void cancelinvoke();
  // Speaks item i without a pop (SayAlphabet on the letter board, SayNumber on the others).
  void sayItem(int i);
  // One step of the walk.
  void ChangeScales();
  // The board's panel opened: a new visit at the child's level.
  void OpenBoard();
  // Says the question of a find round once more.
  void AskAgain();

  int nextItem() const { return ChangeNumber; }
  // The level the current visit plays (1 on a board without a ladder).
  int levelShown() const { return levelShown_; }
  const FindRound& findRound() const { return round_; }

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
    if (!row.levelFamily) return;
    c.field("level2Pictures", &B::level2Pictures)
        .field("level2Voices", &B::level2Voices)
        .field("findVoices", &B::findVoices)
        .field("voiceSource", &B::voiceSource)
        .field("guideSource", &B::guideSource)
        .field("askAgainButton", &B::askAgainButton)
        .op("OpenBoard", &B::OpenBoard)
        .op("AskAgain", &B::AskAgain);
  }

  void backToIdle();

  int ChangeNumber = 0;
  engine::Ref<SoundManagerPlayZone> _soundmanager;
  std::vector<engine::Ref<engine::RectTransform>> buttons;
  engine::Ref<engine::SceneObject> _onebyoneButton;

 private:
  bool validItem(int value) const { return value >= 0 && value < static_cast<int>(buttons.size()); }
  void beginVisit(bool withRound);
  void showCards(bool second);
  void say(const Voices& voices, int i);
  void lookedAt(int value);
  void answer(int value);
  void endVisit();
  void showAskAgain(bool on);
  void askAfter(double seconds);
  engine::Routine asking(double seconds);

  const BoardRow& row_;
  Pictures drawn_;
  const BoardLevel* level_ = nullptr;
  int levelShown_ = 1;
  bool visiting_ = false;
  std::vector<bool> looked_;
  bool visitCounted_ = false;
  FindRound round_;
  bool awaiting_ = false;  // the item asked has been said and waits for its tap
  engine::RoutineId asking_;
};

}  // namespace playzone
