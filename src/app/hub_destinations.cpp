/*
 * Holds the fixed table behind the hub's buttons and offers it whole, in button order, or one row
 * at a time by count key. A row leads either to a scene or, through a pointer to a member of
 * Settings, to an address that is looked up only when a caller applies it to a settings object.
 */
#include "app/hub_destinations.h"

#include <stdexcept>

namespace app {

namespace {

using platform::Settings;

// The last two rows keep the hub's pairing: the contact mail counts under
// "android", the store page under "mail".
constexpr HubDestination kDestinations[] = {
    {"PlayZoneScene", nullptr, "Play Zone", "#3A86FF", "pic_playzone", nullptr, nullptr},
    {"PlayRoomHome", nullptr, "Play House", "#FF924C", "pic_house", "PlayHouse", "openPlayHouse"},
    {"AirHockeyHome", nullptr, "Air Hockey", "#2EC4B6", "pic_airhockey", "airhockeycount", "Openairhockey"},
    {"BasketBallHome", nullptr, "Basketball", "#FF924C", "pic_basketball", "basketballcount", "Openbasketball"},
    {"BowlingHome", nullptr, "Bowling", "#9B5DE5", "pic_bowling", "bowlingcount", "Openbowling"},
    {"FootballHome", nullptr, "Football", "#3DBB6B", "pic_football", "FootballCount", "OpenFootBall"},
    {"PaintingHome", nullptr, "Painting", "#FF70A6", "pic_paint", "paintcount", "Openpaint"},
    {"DartHome", nullptr, "Darts", "#FF595E", "pic_dart", "dartcount", "Opendart"},
    {"CartoonHome", nullptr, "Cartoons", "#283163", "pic_cartoon", "cartooncount", "Opencartoon"},
    {"MathQuiz", nullptr, "Math Quiz", "#4CC9F0", "pic_math", "mathcount", "Openmath"},
    {"Gallery", nullptr, "Gallery", "#A0673C", "pic_gallery", nullptr, nullptr},
    {nullptr, &Settings::socialPageAddress, "", "", "", "instagram", "Openinstagram"},
    {nullptr, &Settings::videoChannelAddress, "", "", "", "youtube", "Openyoutube"},
    {nullptr, &Settings::contactAddress, "", "", "", "android", "Openandroid"},
    {nullptr, &Settings::storePageAddress, "", "", "", "mail", "Openmail"},
};

}  // namespace

// The table lives as long as the program, so the span and references to its rows stay valid.
std::span<const HubDestination> hubDestinations() { return kDestinations; }

// Rows without a count key are passed over before the comparison, which must not be given a null
// pointer. The key "android" therefore finds the row with contactAddress, while "Gallery", a scene
// name, throws.
const HubDestination& hubDestinationCountedAs(std::string_view key) {
  for (const HubDestination& d : kDestinations)
    if (d.countKey && key == d.countKey) return d;
  throw std::out_of_range("no hub destination counts under '" + std::string(key) + "'");
}

}  // namespace app
