/*
 * Reads shader descriptions from JSON, caches them for the process, and looks up the named values
 * that shaders and materials carry. A scene's shader reference goes through the field codec to
 * Shader::load, which resolves the asset file and on first use hands its text to parse. Malformed
 * text raises SceneError, while a name without a file gives nullptr, which the codec turns into a
 * SceneError of its own. Lookups of unset names return an empty string, nullptr or the caller's
 * fallback instead of throwing.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/storage/assets.h"

namespace engine {

namespace {

std::uint64_t nextMaterialSerial() {
  static std::atomic<std::uint64_t> serial{0};
  return ++serial;
}

// Rejects a wrong shape or a non-number, but clamps numbers out of range: 1.5 becomes 1.
Color colorOf(const Json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 4)
    throw SceneError(where + ": a colour is [r, g, b, a] from 0 to 1");
  Color c;
  float* parts[4] = {&c.r, &c.g, &c.b, &c.a};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!j[i].is_number()) throw SceneError(where + ": a colour is [r, g, b, a] from 0 to 1");
    *parts[i] = std::clamp(j[i].get<float>(), 0.f, 1.f);
  }
  return c;
}

// An absent key reads the same as an empty string; only a value of another type throws. The caller
// decides whether the member is required, as parse does for 'program'.
std::string stringMember(const Json& j, const char* key, const std::string& where) {
  if (!j.contains(key)) return "";
  if (!j[key].is_string()) throw SceneError(where + ": '" + key + "' must be a string");
  return j[key].get<std::string>();
}

}  // namespace

Shader::Shader(std::string name, std::string program) : name_(std::move(name)), program_(std::move(program)) {}

std::string Shader::tag(const std::string& key) const {
  auto it = tags_.find(key);
  return it == tags_.end() ? "" : it->second;
}

// The pointer leads into this shader's own map, so it must not outlive the shader.
const ShaderForm* Shader::counterpart(const std::string& value) const {
  auto it = counterparts_.find(value);
  return it == counterparts_.end() ? nullptr : &it->second;
}

std::shared_ptr<Shader> Shader::parse(const std::string& name, const std::string& text) {
  const std::string where = "shader '" + name + "'";
  // With exceptions turned off, a syntax error comes back as a discarded value, so it can be
  // reported as a SceneError with the shader's name.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw SceneError(where + ": not a JSON object");
  std::string program = stringMember(j, "program", where);
  if (program.empty()) throw SceneError(where + ": no 'program'");
  auto s = std::make_shared<Shader>(name, program);
  s->setReads(stringMember(j, "reads", where));
  if (j.contains("tags")) {
    if (!j["tags"].is_object()) throw SceneError(where + ": 'tags' must be an object of strings");
    for (auto& [k, v] : j["tags"].items()) {
      if (!v.is_string()) throw SceneError(where + ": tag '" + k + "' must be a string");
      s->setTag(k, v.get<std::string>());
    }
  }
  if (j.contains("counterparts")) {
    if (!j["counterparts"].is_object()) throw SceneError(where + ": 'counterparts' must be an object");
    for (auto& [k, v] : j["counterparts"].items()) {
      if (!v.is_object()) throw SceneError(where + ": counterpart '" + k + "' must be an object");
      // A counterpart without a colour keeps the white default and is still drawn, untinted.
      ShaderForm form;
      if (v.contains("color")) form.color = colorOf(v["color"], where + " counterpart '" + k + "'");
      s->addCounterpart(k, form);
    }
  }
  return s;
}

std::shared_ptr<Shader> Shader::load(const Assets& assets, const std::string& name) {
  // The name becomes part of a file path, so it is checked before the path is built.
  if (!Assets::safeName(name)) return nullptr;
  auto file = assets.resolve("shaders/" + name + ".json");
  if (!file) return nullptr;
  // Shader files do not change while the program runs; one parse serves every scene.
  static std::mutex lock;
  static std::map<std::string, std::shared_ptr<Shader>> loaded;
  std::lock_guard<std::mutex> hold(lock);
  // Keyed by resolved path, not name, so the same name found in two asset folders gives two
  // entries. The lock is held through reading and parsing, so concurrent loads of one file parse
  // it once.
  auto& slot = loaded[file->string()];
  // If parse throws, the slot stays null and the next load tries the file again.
  if (!slot) {
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    slot = parse(name, text.str());
  }
  return slot;
}

const Shader& Shader::defaultSprite() {
  // Built on first use and kept until the process ends, so callers may hold the reference.
  static const Shader s = [] {
    Shader d("Sprites/Default", "sprite");
    d.setTag("RenderType", "Transparent");
    return d;
  }();
  return s;
}

const Shader& Shader::defaultParticles() {
  static const Shader s = [] {
    Shader d("Particles/Default", "particles");
    d.setTag("RenderType", "Particles");
    return d;
  }();
  return s;
}

Material::Material(std::shared_ptr<const Shader> shader) : shader_(std::move(shader)), serial_(nextMaterialSerial()) {}

const RenderImage* Material::texture(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

float Material::getFloat(const std::string& name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

const std::vector<Vec2>* Material::offsets(const std::string& name) const {
  auto it = offsets_.find(name);
  return it == offsets_.end() ? nullptr : &it->second;
}

void FieldCodec<std::shared_ptr<Shader>>::load(const Json& j, std::shared_ptr<Shader>& v, LoadContext& ctx,
                                               const std::string& key) {
  // Null and the empty string both clear the reference, which is how a scene asks for no shader.
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) fieldTypeError(key, "a shader name", j);
  v = Shader::load(ctx.assets(), j.get<std::string>());
  if (!v) throw SceneError("key '" + key + "': no shader asset named '" + j.get<std::string>() + "'");
}

}  // namespace engine
