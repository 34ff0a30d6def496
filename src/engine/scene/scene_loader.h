#pragma once
// Builds scene objects from a scene file (JSON). The file is checked at the
// door: size, nesting depth, object count, known keys, classes, fields,
// operations and references; a refused file names the file, the object and
// the key in its message.
//
// { "objects": [ { "name": "Ball", "id": "ball", "tag": "Untagged", "layer": 0,
//     "active": true, "survivesLoads": false, "position": [x, y, z],
//     "rotation": degrees or [x, y, z], "scale": [x, y, z],
//     "components": [ { "type": "CircleCollider", "enabled": true, "radius": 0.5 } ],
//     "children": [ ... ] } ] }
// References: "#id" or a path of names from the scene root ("Canvas/Panel").
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_document.h"

namespace engine {

class Runtime;
class SceneObject;

struct SceneLimits {
  std::size_t maxFileBytes = 16u << 20;
  int maxDepth = 48;
  std::size_t maxObjects = 50000;
  double maxMagnitude = 1e9;
  bool operator==(const SceneLimits&) const = default;
};

class SceneLoader {
 public:
  explicit SceneLoader(Runtime& runtime, SceneLimits limits = {}) : runtime_(runtime), limits_(limits) {}

  // Reads and parses a scene file; throws SceneError.
  SceneDocument read(const std::filesystem::path& file) const;
  // Structural check without building (classes, keys, fields, operations).
  void check(const nlohmann::json& scene, const std::string& fileLabel) const;
  // The same for a file read by `read`; a document passes once, so a later
  // `load` of it does not check it again.
  void check(SceneDocument& scene, const std::string& fileLabel) const;
  // Builds every object; on a refusal nothing of the file stays and SceneError is thrown.
  std::vector<SceneObject*> load(const nlohmann::json& scene, const std::string& fileLabel);
  std::vector<SceneObject*> load(SceneDocument& scene, const std::string& fileLabel);
  std::vector<SceneObject*> loadFile(const std::filesystem::path& file);

 private:
  Runtime& runtime_;
  SceneLimits limits_;
};

}  // namespace engine
