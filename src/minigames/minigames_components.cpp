#include "minigames/minigames_components.h"

#include "engine/reflect.h"

namespace minigames {

void registerMinigamesComponents(engine::Registry& r) { (void)r; }

}  // namespace minigames
