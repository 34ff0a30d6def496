#pragma once
// PNG encoding of a texture: 8-bit RGBA, top row first as PNG stores it
// (the runtime keeps row 0 at the bottom).
#include <string>

#include "engine/storage/assets.h"

namespace minigames {

std::string encodePng(const engine::Texture& picture);

}  // namespace minigames
