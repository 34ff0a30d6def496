/*
 * Supplies the SayPulseBoard row for numbers. With these delays the tenth number comes ten seconds
 * into the walk (1 + 9 × 1).
 */
#include "playzone/scale_manager_numbers.h"

namespace playzone {

namespace {
const BoardRow kRow{
    .items = 10,
    .speak = &SoundManagerPlayZone::NumberSay,
    .song = &SoundManagerPlayZone::NumberPlayingSong,
    .firstDelay = 1,
    .interval = 1,
    .tapRestartsSource = true,
    .cancelStopsSource = true,
};
}  // namespace

ScaleManagerNumbers::ScaleManagerNumbers() : SayPulseBoard(kRow) {}

}  // namespace playzone
