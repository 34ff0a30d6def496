#pragma once

namespace engine {
class Registry;
}

namespace playhouse {

// Adds the play-house catalogue and games to the registry, each under its class name.
void registerPlayhouseComponents(engine::Registry& r);

}  // namespace playhouse
