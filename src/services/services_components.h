#pragma once

namespace engine {
class Registry;
}

namespace services {

// Adds the advertising and review components to the registry.
void registerServicesComponents(engine::Registry& r);

}  // namespace services
