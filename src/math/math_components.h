#pragma once

namespace engine {
class Registry;
}

namespace math {

// Adds the math area's panels and activities to the registry.
void registerMathComponents(engine::Registry& r);

}  // namespace math
