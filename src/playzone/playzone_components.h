#pragma once

namespace engine {
class Registry;
}

namespace playzone {

// Adds the Play Zone's panels, event hub, sound catalogue and activities to the registry.
void registerPlayzoneComponents(engine::Registry& r);

}  // namespace playzone
