/*
 * Supplies the SayPulseBoard row for letters. The base stores only a reference to it, so the row
 * must outlive every board.
 */
#include "playzone/scalemanager_abc.h"

namespace playzone {

namespace {
const BoardRow kRow{
    .items = 26,
    .speak = &SoundManagerPlayZone::AlphabetSay,
    .song = &SoundManagerPlayZone::AlphabetPlayingSong,
    .firstDelay = 1,
    .interval = 1,
    .tapRestartsSource = false,
    .cancelStopsSource = false,
};
}  // namespace

ScalemanagerABC::ScalemanagerABC() : SayPulseBoard(kRow) {}

}  // namespace playzone
