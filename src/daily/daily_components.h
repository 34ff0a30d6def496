#pragma once

namespace engine {
class Registry;
}

namespace daily {

// Adds the daily content downloads, the gallery and the cartoon room to the registry.
void registerDailyComponents(engine::Registry& r);

}  // namespace daily
