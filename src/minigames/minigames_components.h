#pragma once

namespace engine {
class Registry;
}

namespace minigames {

// Adds the other mini-games (balloons, finding games, vehicles, piano, scratch eraser, solar system, match countdown)
// and the glow and outline effects to the registry.
void registerMinigamesComponents(engine::Registry& r);

}  // namespace minigames
