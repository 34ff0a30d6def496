#pragma once
// Friendly stand-ins for the scenes the hub opens whose scene files are not
// written yet: the destination's title, colour and picture (app/hub_destinations.h),
// "coming soon" and a big Home button, so a tap on the hub never strands a
// child. A scene file of the same name, once present, takes precedence.
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace app {

// The scenes among the hub's destinations, in the order of its buttons.
const std::vector<std::string>& hubScenes();

// Adds a stand-in to the runtime's catalogue for every hub destination
// without a scene file; returns their names.
std::vector<std::string> addPlaceholderScenes(engine::Runtime& runtime);

}  // namespace app
