/*
 * Points tests at the product's asset folder and fills a runtime with placeholder sprites and
 * clips under the names its manifests list. Names come from the main manifest first, then from its
 * fragments, and duplicates are kept.
 */
#include "harness/product_assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace harness {

HarnessConfig productAssets() {
  HarnessConfig c;
  c.assetFolders = {PLAYNEST_HARNESS_PRODUCT_ASSETS};
  return c;
}

namespace {

void addSectionNames(const std::filesystem::path& path, const char* section, std::vector<std::string>& out) {
  std::ifstream in(path);
  // Parsing without exceptions turns a missing or malformed file into a discarded value, which is
  // not an object, so it adds no names.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_object() && j.contains(section))
    for (auto& [name, _] : j[section].items()) out.push_back(name);
}

}  // namespace

// The generators read the manifest and its fragment folder (sprites.d/*.json) as one.
std::vector<std::string> manifestNames(const std::string& file, const char* section) {
  const std::filesystem::path main = std::filesystem::path(PLAYNEST_HARNESS_PRODUCT_ASSETS) / file;
  std::vector<std::string> out;
  addSectionNames(main, section, out);
  auto folder = main;
  // Turns sprites.json into sprites.d beside it.
  folder.replace_extension(".d");
  std::error_code ec;
  std::vector<std::filesystem::path> parts;
  if (std::filesystem::is_directory(folder, ec))
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
      if (e.path().extension() == ".json") parts.push_back(e.path());
  // Directory order is unspecified; sorting gives the same order of names on each machine.
  std::sort(parts.begin(), parts.end());
  for (const auto& p : parts) addSectionNames(p, section, out);
  return out;
}

void addManifestStandIns(engine::Runtime& runtime) {
  for (auto& name : manifestNames("sprites.json", "sprites")) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    s->texture = std::make_shared<engine::Texture>(name, 64, 64);
    s->rect = {0, 0, 64, 64};
    runtime.assets().add(s);
  }
  for (const char* manifest : {"voices.json", "tones.json"})
    for (auto& name : manifestNames(manifest, "clips")) {
      // The clip has a length but no samples.
      auto c = std::make_shared<engine::AudioClip>();
      c->name = name;
      c->length = 0.5f;
      runtime.assets().add(c);
    }
}

}  // namespace harness
