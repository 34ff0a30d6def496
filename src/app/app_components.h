#pragma once

namespace engine {
class Registry;
}

namespace app {

// Adds the hub, transition, push-launch and station-strip components to the registry.
void registerAppComponents(engine::Registry& r);

}  // namespace app
