/*
 * Turns scene JSON into live objects in two stages: a structural check of the whole document, then
 * a build. The build itself makes two passes, first creating objects with their transforms and
 * components, then filling component fields, so a reference can name an object that appears later
 * in the file. Loading runs the check first, and the build relies on it: it indexes required keys
 * and looks up classes without testing them again. Refusals are thrown as SceneError, and a
 * failure during the build destroys what was created before the error travels on.
 */
#include "engine/scene_loader.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/reflect.h"
#include "engine/runtime.h"

namespace engine {

namespace {

// A key the build learns to read must be listed here too, or the check refuses it. "comment" is
// accepted and then ignored.
const std::set<std::string>& objectKeys() {
  static const std::set<std::string> k{"name",  "id",       "tag",   "layer",      "active",   "survivesLoads",
                                       "position", "rotation", "scale", "components", "children", "comment"};
  return k;
}

// Holds the file label by reference, so it must not outlive the caller's string.
struct Where {
  const std::string& file;
  std::string object;
  [[noreturn]] void fail(const std::string& key, const std::string& msg) const {
    throw SceneError(file + ": object '" + object + "': key '" + key + "': " + msg);
  }
};

// Walks one value recursively, testing the depth before going deeper so the recursion stays
// bounded. The caller starts at 1: in [1, [2]] the outer list is at depth 1, the inner one at 2
// and the number 2 at 3.
void checkNumbers(const Json& j, const Where& w, const std::string& key, double maxMagnitude, int depth, int maxDepth) {
  if (depth > maxDepth) w.fail(key, "nested deeper than " + std::to_string(maxDepth));
  if (j.is_number_float()) {
    double v = j.get<double>();
    // NaN compares false with any limit, so it needs the separate finite test.
    if (!std::isfinite(v) || std::fabs(v) > maxMagnitude) w.fail(key, "number out of range");
  } else if (j.is_number_integer()) {
    if (std::fabs(j.get<double>()) > maxMagnitude) w.fail(key, "number out of range");
  } else if (j.is_structured()) {
    for (auto& v : j) checkNumbers(v, w, key, maxMagnitude, depth + 1, maxDepth);
  }
}

// Keys whose value the loader reads as one JSON type.
struct TypedKey {
  const char* key;
  bool (Json::*is)() const noexcept;
  const char* expected;
};
// Position, rotation and scale are missing here because their shape is tested while building, by
// readVec3; "name" has its own test since it is required.
constexpr TypedKey kTypedObjectKeys[] = {
    {"id", &Json::is_string, "a string"},           {"tag", &Json::is_string, "a string"},
    {"layer", &Json::is_number, "a number"},        {"active", &Json::is_boolean, "true or false"},
    {"survivesLoads", &Json::is_boolean, "true or false"},
};

void checkType(const Json& j, const Where& w, const std::string& key, bool (Json::*is)() const noexcept,
               const char* expected) {
  if (!(j.*is)()) w.fail(key, std::string("expected ") + expected + ", got " + j.type_name());
}

// Two numbers keep the fallback's z: a scale of [2, 3] becomes (2, 3, 1), a position of [2, 3]
// becomes (2, 3, 0). The size is tested before any element is indexed.
Vec3 readVec3(const Json& j, const Where& w, const std::string& key, Vec3 fallback) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) w.fail(key, "expected [x, y] or [x, y, z]");
  for (auto& v : j)
    if (!v.is_number()) w.fail(key, "expected numbers");
  return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : fallback.z};
}

class FileContext : public LoadContext {
 public:
  FileContext(Runtime& rt, const std::map<std::string, SceneObject*>& ids) : rt_(rt), ids_(ids) {}
  SceneObject* resolveObject(const std::string& ref) override {
    // "#ball" looks up the id "ball" among this file's ids and gives null when it is unknown;
    // other text goes to the runtime as a path.
    if (!ref.empty() && ref[0] == '#') {
      auto it = ids_.find(ref.substr(1));
      return it == ids_.end() ? nullptr : it->second;
    }
    return rt_.find(ref);
  }
  Assets& assets() override { return rt_.assets(); }

 private:
  Runtime& rt_;
  const std::map<std::string, SceneObject*>& ids_;
};

// Work left for the second pass. The json pointer aims into the caller's scene, which must stay
// alive and unchanged until that pass ends.
struct PendingComponent {
  Component* component;
  const ClassInfo* info;
  const Json* json;
  std::string objectPath;
};

}  // namespace

Json SceneLoader::read(const std::filesystem::path& file) const {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  std::string label = file.filename().string();
  if (ec) throw SceneError(label + ": cannot read the scene file");
  // The size is tested before any bytes are read, so an oversized file never reaches memory.
  if (size > limits_.maxFileBytes) throw SceneError(label + ": scene file larger than the limit");
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
  // tests.
  Json j = Json::parse(ss.str(), nullptr, false);
  if (j.is_discarded()) throw SceneError(label + ": not valid JSON");
  return j;
}

void SceneLoader::check(const Json& scene, const std::string& file) const {
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
    throw SceneError(file + ": expected an object with an \"objects\" list");
  std::size_t count = 0;
  std::function<void(const Json&, const std::string&, int)> visit = [&](const Json& o, const std::string& parent,
                                                                       int depth) {
    // Read leniently, with "?" for a missing name, so that even a malformed entry has a path to
    // show in its message.
    std::string name = o.is_object() && o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>()
                                                                                     : std::string("?");
    Where w{file, parent.empty() ? name : parent + "/" + name};
    if (!o.is_object()) w.fail("objects", "an object entry must be a JSON object");
    if (++count > limits_.maxObjects) w.fail("objects", "more objects than the limit");
    // Roots are at depth 0, so a limit of 48 allows 49 levels. Testing before the children are
    // visited bounds the recursion.
    if (depth > limits_.maxDepth) w.fail("children", "hierarchy deeper than the limit");
    if (!o.contains("name") || !o["name"].is_string()) w.fail("name", "every object needs a name");
    for (auto& [k, v] : o.items())
      if (!objectKeys().count(k)) w.fail(k, "unknown object key");
    for (const TypedKey& t : kTypedObjectKeys)
      if (o.contains(t.key)) checkType(o[t.key], w, t.key, t.is, t.expected);
    // Named by the object's key, so a bad position reads "key 'position'".
    for (auto& [k, v] : o.items())
      if (k != "children") checkNumbers(v, w, k, limits_.maxMagnitude, 1, limits_.maxDepth * 4);
    if (o.contains("components")) {
      if (!o["components"].is_array()) w.fail("components", "expected a list");
      for (auto& c : o["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) w.fail("components", "each needs a \"type\"");
        std::string type = c["type"];
        const ClassInfo* info = Registry::global().find(type);
        if (!info) w.fail("type", "unknown component class '" + type + "'");
        if (c.contains("enabled")) checkType(c["enabled"], w, type + ".enabled", &Json::is_boolean, "true or false");
        for (auto& [k, v] : c.items()) {
          if (k == "type" || k == "enabled" || k == "comment") continue;
          // Only the field's existence is tested here; its value is judged when the field is
          // loaded.
          if (!info->field(k)) w.fail(type + "." + k, "unknown field of " + type);
        }
      }
    }
    if (o.contains("children")) {
      if (!o["children"].is_array()) w.fail("children", "expected a list");
      for (auto& ch : o["children"]) visit(ch, w.object, depth + 1);
    }
  };
  for (auto& o : scene["objects"]) visit(o, "", 0);
}

std::vector<SceneObject*> SceneLoader::load(const Json& scene, const std::string& file) {
  check(scene, file);
  std::vector<SceneObject*> created;
  std::vector<PendingComponent> pending;
  std::map<std::string, SceneObject*> ids;
  // Opened before the try block, so it still spans the cleanup when the build fails.
  BatchScope batch(runtime_.lifecycle());
  try {
    std::function<void(const Json&, SceneObject*)> make = [&](const Json& o, SceneObject* parent) {
      SceneObject& obj = runtime_.createObject(o["name"].get<std::string>(), parent);
      Where w{file, obj.path()};
      // Recorded before any key is read, so a refusal further down also removes this object.
      created.push_back(&obj);
      if (o.contains("id")) {
        // One map serves the whole file, so an id repeated under a different parent is refused as
        // well.
        if (!o["id"].is_string() || !ids.emplace(o["id"].get<std::string>(), &obj).second)
          w.fail("id", "ids must be unique strings");
      }
      if (o.contains("tag")) obj.setTag(o["tag"].get<std::string>());
      if (o.contains("layer")) {
        int layer = o["layer"].get<int>();
        // The check only made sure this is a number; the range is tested here, with 0 and 31 both
        // allowed.
        if (layer < 0 || layer > 31) w.fail("layer", "display layers run from 0 to 31");
        obj.setLayer(layer);
      }
      if (o.contains("active")) obj.setActive(o["active"].get<bool>());
      if (o.contains("survivesLoads") && o["survivesLoads"].get<bool>()) obj.setSurvivesLoads(true);
      auto& t = obj.transform();
      if (o.contains("position")) t.setLocalPosition(readVec3(o["position"], w, "position", {}));
      if (o.contains("scale")) t.setLocalScale(readVec3(o["scale"], w, "scale", {1, 1, 1}));
      if (o.contains("rotation")) {
        auto& r = o["rotation"];
        // A single number turns about z: 90 becomes (0, 0, 90).
        t.setLocalEulerAngles(r.is_number() ? Vec3{0, 0, r.get<float>()} : readVec3(r, w, "rotation", {}));
      }
      if (o.contains("components"))
        for (auto& c : o["components"]) {
          const ClassInfo* info = Registry::global().find(c["type"].get<std::string>());
          Component& comp = obj.addComponent(info->create(), info);
          if (c.contains("enabled")) comp.setEnabled(c["enabled"].get<bool>());
          pending.push_back({&comp, info, &c, obj.path()});
        }
      if (o.contains("children"))
        for (auto& ch : o["children"]) make(ch, &obj);
    };
    for (auto& o : scene["objects"]) make(o, nullptr);
    FileContext ctx(runtime_, ids);
    for (auto& p : pending) {
      for (auto& [k, v] : p.json->items()) {
        if (k == "type" || k == "enabled" || k == "comment") continue;
        // Not null, because the check has refused unknown fields.
        const FieldInfo* f = p.info->field(k);
        try {
          f->load(*p.component, v, ctx);
        } catch (const SceneError& e) {
          throw SceneError(file + ": object '" + p.objectPath + "': " + p.info->name + " " + e.what());
        } catch (const std::exception& e) {
          // Other exceptions, such as a JSON type mismatch, do not know the field, so its key is
          // added here.
          throw SceneError(file + ": object '" + p.objectPath + "': " + p.info->name + " key '" + k + "': " + e.what());
        }
      }
      // Runs once all given fields of the component are set, so it can judge them together; an
      // empty string means accepted.
      if (p.info->refuse)
        if (std::string bad = p.info->refuse(*p.component); !bad.empty())
          throw SceneError(file + ": object '" + p.objectPath + "': " + p.info->name + " " + bad);
    }
  } catch (...) {
    for (auto* o : created) runtime_.destroy(*o);
    throw;
  }
  batch.created(created);
  // Parents come before their children: A holding B, followed by C, gives A, B, C.
  return created;
}

std::vector<SceneObject*> SceneLoader::loadFile(const std::filesystem::path& file) {
  // The parsed document is a temporary that lives until load returns, which covers the pointers
  // kept for the second pass.
  return load(read(file), file.filename().string());
}

}  // namespace engine
