#pragma once
// Friendly stand-ins for the scenes the hub opens whose scene files are not
// written yet: a title, a picture, "coming soon" and a big Home button, so a
// tap on the hub never strands a child. A scene file of the same name, once
// present, takes precedence.
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace shell {

// The hub's destinations, in the order of its buttons.
const std::vector<std::string>& hubDestinations();

// Adds a stand-in to the runtime's catalogue for every hub destination
// without a scene file; returns their names.
std::vector<std::string> addPlaceholderScenes(engine::Runtime& runtime);

}  // namespace shell
