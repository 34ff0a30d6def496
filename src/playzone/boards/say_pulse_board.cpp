#include "playzone/boards/say_pulse_board.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/time/random.h"
#include "engine/ui/image.h"
#include "levels/answers.h"
#include "levels/family_levels.h"
#include "playzone/boards/pop_tween.h"

namespace playzone {

namespace {
using S = SoundManagerPlayZone;

void letterFound(engine::Preferences& prefs, int item) { levels::letterRightFirstTime(prefs, item); }
// The number board's cards are the numbers 1 to 10.
void numberFound(engine::Preferences& prefs, int item) { levels::numberRightFirstTime(prefs, item + 1); }

// Columns: class, buttons field, say operation, has _soundmanager; items,
// speech, song, walk's first delay and interval; tap restarts the source,
// cancel stops it; ladder, first-try finds (the shape board keeps none: the
// progress page has no grid of shapes). The shape board's song is the numbers song.
// clang-format off
const std::array<BoardRow, 3> kBoardRows{{
    {"ScalemanagerABC", "ABCbuttons", "SayAlphabet", false,
     26, &S::AlphabetSay, &S::AlphabetPlayingSong, 1, 1, false, false, "letters", letterFound},
    {"ScaleManagerNumbers", "Numbersbuttons", "SayNumber", true,
     10, &S::NumberSay, &S::NumberPlayingSong, 1, 1, true, true, "numbers", numberFound},
    {"ScaleManagerShape", "Numbersbuttons", "SayNumber", true,
     10, &S::ShapeSay, &S::NumberPlayingSong, 1, 3.5, true, false, "shapeboard", nullptr},
}};
// clang-format on

// Columns: the ladder's amount, the second set of cards, find rounds.
constexpr std::array<BoardLevel, 3> kBoardLevels{{
    {1, false, false},
    {2, true, false},
    {3, false, true},
}};

const BoardLevel& boardLevel(int amount) {
  for (const auto& l : kBoardLevels)
    if (l.amount == amount) return l;
  return kBoardLevels.front();
}

SoundManagerPlayZone* catalogue() { return SoundManagerPlayZone::instance.tryGet(); }
}  // namespace

std::span<const BoardRow> boardRows() { return kBoardRows; }
std::span<const BoardLevel> boardLevels() { return kBoardLevels; }

const BoardRow& boardRow(std::string_view className) {
  for (const auto& row : kBoardRows)
    if (className == row.className) return row;
  throw std::logic_error("no board row for " + std::string(className));
}

void SayPulseBoard::start() {
  ChangeNumber = 0;
  drawn_.clear();
  for (auto& b : buttons) {
    auto* image = b ? b->object().getComponent<engine::Image>() : nullptr;
    drawn_.push_back(image ? image->sprite : nullptr);
  }
  // Off screen until its panel opens: a find round waits for that.
  beginVisit(false);
}

void SayPulseBoard::sayItem(int i) {
  if (level_ && level_->secondCards && !level2Voices.empty()) return say(level2Voices, i);
  if (auto* c = catalogue()) (c->*row_.speak)(i);
}

void SayPulseBoard::say(const Voices& voices, int i) {
  auto* source = voiceSource.tryGet();
  if (!source || i < 0 || i >= static_cast<int>(voices.size()) || !voices[static_cast<std::size_t>(i)]) return;
  source->playOneShot(voices[static_cast<std::size_t>(i)]);
}

void SayPulseBoard::backToIdle() {
  _onebyoneButton->setActive(true);
  cancelInvoke();
  ChangeNumber = 0;
}

void SayPulseBoard::ChangeScale(int value) {
  if (row_.tapRestartsSource) {
    auto* songs = _soundmanager.tryGet();
    if (!songs || !songs->NumberPlaySong) return;
    // A clip's length is never negative, so the stop always happens.
    if (auto* source = _audiosource.tryGet()) {
      if (engine::clipLength(*songs->NumberPlaySong) >= 0) source->stop();
      source->play();
    }
  }
  if (awaiting_ && validItem(value)) {
    answer(value);
  } else {
    sayItem(value);
  }
  if (!validItem(value)) return;
  popElement(buttons[static_cast<std::size_t>(value)]->transform());
  backToIdle();
  lookedAt(value);
}

void SayPulseBoard::PlayLettersOnebyOne() {
  if (auto* source = _audiosource.tryGet()) source->stop();
  _onebyoneButton->setActive(false);
  invokeRepeating("ChangeScales", row_.firstDelay, row_.interval);
}

void SayPulseBoard::ChangeScales() {
  if (ChangeNumber >= row_.items) {
    backToIdle();
    return;
  }
  sayItem(ChangeNumber);
  if (ChangeNumber < static_cast<int>(buttons.size()))
    popElement(buttons[static_cast<std::size_t>(ChangeNumber)]->transform());
  ++ChangeNumber;
}

void SayPulseBoard::PlaySong() {
  if (auto* c = catalogue()) (c->*row_.song)();
  backToIdle();
}

// The one-by-one button stays hidden until a tap or the song brings it back.
// The panel closes with it, so a visit or find round left half played ends
// here and counts for nothing.
void SayPulseBoard::cancelinvoke() {
  cancelInvoke("ChangeScales");
  if (auto* source = _audiosource.tryGet(); source && row_.cancelStopsSource) source->stop();
  endVisit();
}

// ---- levels ----

void SayPulseBoard::OpenBoard() {
  endVisit();
  beginVisit(true);
  if (!round_.playing()) return;
  if (auto* guide = guideSource.tryGet()) guide->stop();
  askAfter(kFirstAskAfter);
}

void SayPulseBoard::beginVisit(bool withRound) {
  if (!row_.levelFamily) return;
  const levels::Rung& rung = levels::rungFor(runtime(), row_.levelFamily);
  level_ = &boardLevel(static_cast<int>(rung.amount));
  levelShown_ = rung.level;
  const int items = std::min(row_.items, static_cast<int>(buttons.size()));
  if (level_->find && static_cast<int>(findVoices.size()) < items) {
    engine::log(std::string(row_.className) + ": no voice to ask with; the find level shows the board as drawn");
    level_ = &kBoardLevels.front();
  }
  showCards(level_->secondCards);
  looked_.assign(buttons.size(), false);
  visitCounted_ = false;
  visiting_ = true;
  awaiting_ = false;
  round_.drop();
  if (level_->find && withRound) round_.begin(runtime().random(), items);
  showAskAgain(round_.playing());
}

void SayPulseBoard::endVisit() {
  visiting_ = false;
  awaiting_ = false;
  round_.drop();
  stopRoutine(asking_);
  showAskAgain(false);
}

void SayPulseBoard::showAskAgain(bool on) {
  if (auto* button = askAgainButton.tryGet()) button->setActive(on);
}

void SayPulseBoard::AskAgain() {
  if (awaiting_) say(findVoices, round_.asked());
}

// The pictures the scene drew stay the ones of levels without a second set.
void SayPulseBoard::showCards(bool second) {
  for (std::size_t k = 0; k < buttons.size() && k < drawn_.size(); ++k) {
    auto* image = buttons[k] ? buttons[k]->object().getComponent<engine::Image>() : nullptr;
    if (!image) continue;
    const bool has = second && k < level2Pictures.size() && level2Pictures[k];
    image->sprite = has ? level2Pictures[k] : drawn_[k];
  }
}

// A visit at a looking level went well once every card was tapped; it counts once.
void SayPulseBoard::lookedAt(int value) {
  if (!level_ || level_->find || !visiting_ || visitCounted_) return;
  looked_[static_cast<std::size_t>(value)] = true;
  if (std::find(looked_.begin(), looked_.end(), false) != looked_.end()) return;
  visitCounted_ = true;
  levels::endRound(*this, row_.levelFamily, levels::Outcome::Success);
}

void SayPulseBoard::answer(int value) {
  const FindRound::Answer a = round_.answer(value);
  if (a == FindRound::Answer::Wrong) {
    // Gently: the card's own name, then the question once more.
    sayItem(value);
    askAfter(kAskAgainAfter);
    return;
  }
  awaiting_ = false;
  if (auto* c = catalogue()) c->KidsCheering();
  if (a == FindRound::Answer::FoundFirstTime && row_.foundFirstTime) row_.foundFirstTime(runtime().prefs(), value);
  if (!round_.done()) return askAfter(kAskAfterFind);
  levels::endRound(*this, row_.levelFamily, round_.outcome());
  askAfter(kNextRoundAfter);
}

void SayPulseBoard::askAfter(double seconds) {
  stopRoutine(asking_);
  asking_ = startRoutine(asking(seconds));
}

// After a finished round the next one begins at the level the child is on now.
engine::Routine SayPulseBoard::asking(double seconds) {
  co_await engine::wait(seconds);
  if (round_.done()) {
    beginVisit(true);
    if (!round_.playing()) co_return;
    co_await engine::wait(kFirstAskAfter);
  }
  say(findVoices, round_.asked());
  awaiting_ = true;
}

}  // namespace playzone
