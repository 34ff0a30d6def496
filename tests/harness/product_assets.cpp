#include "harness/product_assets.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace harness {

HarnessConfig productAssets() {
  HarnessConfig c;
  c.assetFolders = {PLAYNEST_HARNESS_PRODUCT_ASSETS};
  return c;
}

std::vector<std::string> manifestNames(const std::string& file, const char* section) {
  std::ifstream in(std::string(PLAYNEST_HARNESS_PRODUCT_ASSETS) + "/" + file);
  auto j = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> out;
  if (j.is_object() && j.contains(section))
    for (auto& [name, _] : j[section].items()) out.push_back(name);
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
      auto c = std::make_shared<engine::AudioClip>();
      c->name = name;
      c->length = 0.5f;
      runtime.assets().add(c);
    }
}

}  // namespace harness
