/*
 * Turns an object name into one shared Events instance per file. load() resolves the name to a
 * path, returns the cached instance if there is one, and otherwise checks the file's type before
 * creating a new one; nothing else in the file reaches the instance. The scene field codec at the
 * end goes through the same load().
 */
#include "playzone/hub/events.h"

#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/log.h"

namespace playzone {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

// Keyed by file, so two asset folders with objects of the same name stay apart.
std::map<std::filesystem::path, std::shared_ptr<Events>>& loaded() {
  static std::map<std::filesystem::path, std::shared_ptr<Events>> objects;
  return objects;
}

bool describesEvents(const std::filesystem::path& file) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxFileBytes) return false;
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With exceptions switched off, broken JSON gives a discarded value, which is not an object and
  // so fails the test below.
  auto j = nlohmann::json::parse(text, nullptr, false);
  return j.is_object() && j.value("type", std::string()) == "Events";
}

}  // namespace

std::shared_ptr<Events> Events::load(const std::string& name, engine::Assets& assets) {
  auto file = engine::Assets::safeName(name) ? assets.resolve("objects/" + name + ".json") : std::nullopt;
  if (!file) {
    engine::log("No Events object named '" + name + "': expected objects/" + name + ".json in an asset folder");
    return nullptr;
  }
  auto& objects = loaded();
  if (auto it = objects.find(*file); it != objects.end()) return it->second;
  if (!describesEvents(*file)) {
    engine::log("'" + file->string() + "' is not an Events object: it needs {\"type\": \"Events\"}");
    return nullptr;
  }
  auto events = std::make_shared<Events>();
  // Stored only after the check has passed, so a rejected file is examined again on the next load.
  objects[*file] = events;
  return events;
}

}  // namespace playzone

namespace engine {

void FieldCodec<std::shared_ptr<playzone::Events>>::load(const Json& j, std::shared_ptr<playzone::Events>& v,
                                                          LoadContext& ctx, const std::string& key) {
  // Null and an empty name both mean a field left empty on purpose; a name that loads nothing ends
  // in a SceneError instead.
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) fieldTypeError(key, "the name of an Events object", j);
  v = playzone::Events::load(j.get<std::string>(), ctx.assets());
  if (!v) throw SceneError("key '" + key + "': no Events object named '" + j.get<std::string>() + "'");
}

}  // namespace engine
