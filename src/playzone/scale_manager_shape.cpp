/*
 * Supplies the SayPulseBoard row for shapes. With these delays the tenth shape comes 32.5 seconds
 * into the walk (1 + 9 × 3.5).
 */
#include "playzone/scale_manager_shape.h"

namespace playzone {

namespace {
const BoardRow kRow{
    .items = 10,
    .speak = &SoundManagerPlayZone::ShapeSay,
    .song = &SoundManagerPlayZone::NumberPlayingSong,
    .firstDelay = 1,
    .interval = 3.5,
    .tapRestartsSource = true,
    .cancelStopsSource = false,
};
}  // namespace

ScaleManagerShape::ScaleManagerShape() : SayPulseBoard(kRow) {}

}  // namespace playzone
