#pragma once
// Where the hub's buttons lead, in the order of its buttons: a scene, with the
// title, colour and picture of its stand-in until its scene file exists, or an
// outside address; and, for a counted button, the preference key that counts
// its visits and the prefix of the analytics event reporting the new count.
#include <span>
#include <string>
#include <string_view>

#include "platform/settings.h"

namespace app {

struct HubDestination {
  const char* scene;                         // nullptr: an outside address
  std::string platform::Settings::*address;  // used when scene is nullptr
  const char* title;
  const char* background;   // "#RRGGBB"
  const char* picture;      // a sprite, shown when the asset exists
  const char* countKey;     // nullptr: visits are not counted
  const char* eventPrefix;  // with countKey
};

std::span<const HubDestination> hubDestinations();

// The destination whose visits count under `key`; throws std::out_of_range
// for a key no destination counts.
const HubDestination& hubDestinationCountedAs(std::string_view key);

}  // namespace app
