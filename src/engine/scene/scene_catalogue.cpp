/*
 * Maps scene names to JSON files or to builder functions, and turns a name into live objects. The
 * constructor fills files_ from the asset folders, add and addFile extend the maps afterwards, and
 * build looks in builders_ first, so a builder hides a file of the same name. A name found in
 * neither map builds nothing and gives an empty list.
 */
#include "engine/scene/scene_catalogue.h"

#include <regex>

#include "engine/core/runtime.h"
#include "engine/scene/scene_loader.h"

namespace engine {

SceneCatalogue::SceneCatalogue(const std::vector<std::filesystem::path>& assetFolders) {
  for (auto& folder : assetFolders) {
    std::error_code ec;
    auto dir = folder / "scenes";
    if (!std::filesystem::is_directory(dir, ec)) continue;
    for (auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      std::string name = entry.path().stem().string();
      // The first folder that holds a name wins here, whereas addFile replaces an existing entry.
      if (validName(name) && !files_.count(name)) files_[name] = entry.path();
    }
  }
}

bool SceneCatalogue::validName(const std::string& name) {
  static const std::regex re("[A-Za-z0-9_]+");
  // regex_match must cover the whole name, so "a/b", "a.b" and the empty string all fail.
  return name.size() <= 128 && std::regex_match(name, re);
}

bool SceneCatalogue::contains(const std::string& name) const {
  return builders_.count(name) || files_.count(name);
}

std::vector<std::string> SceneCatalogue::names() const {
  std::vector<std::string> out;
  for (auto& [n, b] : builders_) out.push_back(n);
  // A name in both maps is listed once. The result is two sorted runs, not one sorted list.
  for (auto& [n, f] : files_)
    if (!builders_.count(n)) out.push_back(n);
  return out;
}

std::filesystem::path SceneCatalogue::file(const std::string& name) const {
  auto it = files_.find(name);
  return it == files_.end() ? std::filesystem::path{} : it->second;
}

void SceneCatalogue::add(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void SceneCatalogue::addFile(const std::string& name, std::filesystem::path file) {
  if (validName(name)) files_[name] = std::move(file);
}

std::vector<SceneObject*> SceneCatalogue::build(const std::string& name, Runtime& runtime) const {
  if (auto it = builders_.find(name); it != builders_.end()) {
    // A builder returns nothing, so its objects are found by comparing the runtime's object list
    // before and after the call.
    auto before = runtime.allObjects();
    it->second(runtime);
    auto after = runtime.allObjects();
    std::vector<SceneObject*> created;
    for (auto* o : after)
      if (std::find(before.begin(), before.end(), o) == before.end()) created.push_back(o);
    return created;
  }
  auto it = files_.find(name);
  if (it == files_.end()) return {};
  return SceneLoader(runtime).loadFile(it->second);
}

}  // namespace engine
