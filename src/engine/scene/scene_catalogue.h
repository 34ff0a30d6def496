#pragma once
// The scene catalogue: every scene file present at start under
// <asset folder>/scenes whose name matches [A-Za-z0-9_]+, plus scenes built
// in code. Names from outside are looked up here and never become paths.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Runtime;
class SceneObject;

using SceneBuilder = std::function<void(Runtime&)>;

class SceneCatalogue {
 public:
  explicit SceneCatalogue(const std::vector<std::filesystem::path>& assetFolders);

  static bool validName(const std::string& name);
  bool contains(const std::string& name) const;
  std::vector<std::string> names() const;
  // The file behind a catalogued file scene, or empty.
  std::filesystem::path file(const std::string& name) const;
  bool isBuiltInCode(const std::string& name) const { return builders_.count(name) > 0; }

  // Registers (or replaces) a scene built in code.
  void add(const std::string& name, SceneBuilder builder);
  void addFile(const std::string& name, std::filesystem::path file);

  // Builds the named scene into the runtime; returns the created objects in
  // creation order. Throws SceneError when its file is refused.
  std::vector<SceneObject*> build(const std::string& name, Runtime& runtime) const;

 private:
  std::map<std::string, std::filesystem::path> files_;
  std::map<std::string, SceneBuilder> builders_;
};

}  // namespace engine
