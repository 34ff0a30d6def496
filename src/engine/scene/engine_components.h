#pragma once
namespace engine {
class Registry;
// Registers every component class of the runtime under its scene-file name.
void registerEngineComponents(Registry& registry);
}  // namespace engine
