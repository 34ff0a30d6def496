#pragma once
// For tests of the shipped scene files: the bundled asset folder, and
// stand-ins for the generated pictures and sounds under the names the asset
// manifests give, so a scene loads without the generated files and a name
// missing from a manifest still refuses it.
#include <string>
#include <vector>

#include "harness/harness.h"

namespace harness {

HarnessConfig productAssets();
// The names of a manifest's section ("sprites" of sprites.json, "clips" of voices.json).
std::vector<std::string> manifestNames(const std::string& file, const char* section);
// 64x64 sprites for every picture, half-second clips for every voice and tone.
void addManifestStandIns(engine::Runtime& runtime);

}  // namespace harness
