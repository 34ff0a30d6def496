#include "playzone/boards/say_pulse_board.h"

#include <array>
#include <stdexcept>
#include <string>

#include "engine/audio/audio_system.h"
#include "playzone/boards/pop_tween.h"

namespace playzone {

namespace {
using S = SoundManagerPlayZone;

// Columns: class, buttons field, say operation, has _soundmanager; items,
// speech, song, walk's first delay and interval; tap restarts the source,
// cancel stops it. The shape board's song is the numbers song.
// clang-format off
const std::array<BoardRow, 3> kBoardRows{{
    {"ScalemanagerABC", "ABCbuttons", "SayAlphabet", false,
     26, &S::AlphabetSay, &S::AlphabetPlayingSong, 1, 1, false, false},
    {"ScaleManagerNumbers", "Numbersbuttons", "SayNumber", true,
     10, &S::NumberSay, &S::NumberPlayingSong, 1, 1, true, true},
    {"ScaleManagerShape", "Numbersbuttons", "SayNumber", true,
     10, &S::ShapeSay, &S::NumberPlayingSong, 1, 3.5, true, false},
}};
// clang-format on

SoundManagerPlayZone* catalogue() { return SoundManagerPlayZone::instance.tryGet(); }
}  // namespace

std::span<const BoardRow> boardRows() { return kBoardRows; }

const BoardRow& boardRow(std::string_view className) {
  for (const auto& row : kBoardRows)
    if (className == row.className) return row;
  throw std::logic_error("no board row for " + std::string(className));
}

void SayPulseBoard::start() { ChangeNumber = 0; }

void SayPulseBoard::sayItem(int i) {
  if (auto* c = catalogue()) (c->*row_.speak)(i);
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
  sayItem(value);
  if (value < 0 || value >= static_cast<int>(buttons.size())) return;
  popElement(buttons[static_cast<std::size_t>(value)]->transform());
  backToIdle();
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
void SayPulseBoard::cancelinvoke() {
  cancelInvoke("ChangeScales");
  if (auto* source = _audiosource.tryGet(); source && row_.cancelStopsSource) source->stop();
}

}  // namespace playzone
