#pragma once

namespace engine {
class Registry;
}

namespace sports {

// Adds the components of the match scenes (mallets, goals, shots, pins, darts) to the registry.
void registerSportsComponents(engine::Registry& r);

}  // namespace sports
