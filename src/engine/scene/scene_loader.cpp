/*
 * Reads scene JSON, checks it against the limits and the registered component classes, then builds
 * it into a runtime. SceneCheck and SceneBuild are templates over the node type, so the same rules
 * run on simdjson's elements (FastNode) and on a nlohmann-json tree (JsonNode). Both load
 * overloads check first, and SceneBuild depends on it: it reads names, component types and class
 * lookups without testing them. Building makes all objects and components before it fills any
 * field, so a field can refer to an object that comes later in the file. When a build throws, the
 * objects it created are destroyed.
 */
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_nodes.h"
#include "engine/core/small_sort.h"

namespace engine {

namespace {

// The keys of an object entry, in the order nlohmann-json's tree sorts them,
// so a walk over the slots visits them as a walk over that tree does.
enum ObjectKey {
  // Each value is also the index of its spelling in kObjectKeyNames, so a new key must go at the
  // same place in both lists: kActive is 0 for "active", kTag is 11 for "tag".
  kActive, kChildren, kComment, kComponents, kId, kLayer, kName, kPosition, kRotation, kScale, kSurvivesLoads, kTag,
  kObjectKeyCount
};
constexpr std::string_view kObjectKeyNames[kObjectKeyCount] = {
    "active", "children", "comment", "components", "id", "layer", "name", "position", "rotation", "scale",
    "survivesLoads", "tag"};

int objectKeyIndex(std::string_view key) {
  for (int i = 0; i < kObjectKeyCount; ++i)
    if (kObjectKeyNames[i] == key) return i;
  return -1;
}

// An object entry's members by key, a key written twice read as its last
// value; the first key that is none of them (in the node's member order).
template <class Node>
struct ObjectSlots {
  std::optional<Node> slot[kObjectKeyCount];
  // A view of the key's text, not a copy, so it must not outlive the parsed scene.
  std::optional<std::string_view> unknown;

  explicit ObjectSlots(const Node& o) {
    o.forEachMember([&](std::string_view k, const Node& v) {
      int i = objectKeyIndex(k);
      if (i >= 0) slot[i] = v;
      else if (!unknown) unknown = k;
    });
  }
  const std::optional<Node>& operator[](ObjectKey k) const { return slot[k]; }
};

// Where a check is: the object's path is put together only for a message.
struct Where {
  const std::string& file;
  // Points at the Where in the calling visit's stack frame, which is still alive because children
  // are visited from inside that call. Null for a top-level object.
  const Where* parent;
  std::string_view name;

  // Walks up to the root and joins the names on the way back: "Lamp" inside "Room" gives
  // "Room/Lamp".
  std::string object() const {
    if (!parent) return std::string(name);
    std::string p = parent->object();
    return p.empty() ? std::string(name) : p + "/" + std::string(name);
  }
  [[noreturn]] void fail(std::string_view key, const std::string& msg) const {
    throw SceneError(file + ": object '" + object() + "': key '" + std::string(key) + "': " + msg);
  }
};

// Where a build is: the built object names itself.
struct BuildWhere {
  const std::string& file;
  const SceneObject& object;
  [[noreturn]] void fail(const std::string& key, const std::string& msg) const {
    throw SceneError(file + ": object '" + object.path() + "': key '" + key + "': " + msg);
  }
};

// Walks a value of any shape; strings, booleans and null pass untouched. The scalar counts as a
// level too, so with visit starting at depth 1, [[5]] reaches depth 3. visit leaves out "children"
// because each child has its own visit, with its own path in the message.
template <class Node>
void checkNumbers(const Node& j, const Where& w, std::string_view key, double maxMagnitude, int depth, int maxDepth) {
  if (depth > maxDepth) w.fail(key, "nested deeper than " + std::to_string(maxDepth));
  if (j.isFloat()) {
    double v = j.number();
    // NaN compares false with everything, so the magnitude test alone would let it through.
    if (!std::isfinite(v) || std::fabs(v) > maxMagnitude) w.fail(key, "number out of range");
  } else if (j.isInteger()) {
    if (std::fabs(j.number()) > maxMagnitude) w.fail(key, "number out of range");
  } else if (j.isStructured()) {
    j.forEachItem([&](const Node& v) { checkNumbers(v, w, key, maxMagnitude, depth + 1, maxDepth); });
  }
}

// Keys whose value the loader reads as one JSON type.
template <class Node>
struct TypedKey {
  ObjectKey key;
  // A member function pointer, so one loop in visit can apply a different type test to each key.
  bool (Node::*is)() const;
  const char* expected;
};
// Position, rotation and scale are not listed: here only their numbers are checked, and their
// shape is tested by readVec3 during the build.
template <class Node>
constexpr TypedKey<Node> kTypedObjectKeys[] = {
    {kId, &Node::isString, "a string"},       {kTag, &Node::isString, "a string"},
    {kLayer, &Node::isNumber, "a number"},    {kActive, &Node::isBool, "true or false"},
    {kSurvivesLoads, &Node::isBool, "true or false"},
};

template <class Node>
void checkType(const Node& j, const Where& w, std::string_view key, bool (Node::*is)() const, const char* expected) {
  if (!(j.*is)()) w.fail(key, std::string("expected ") + expected + ", got " + j.typeName());
}

// Returns null for a name the class lacks. checkComponent refuses such names, which is why
// setFields can use the result untested. The pointer leads into info.fields and is not owned.
const FieldInfo* fieldNamed(const ClassInfo& info, std::string_view name) {
  for (auto& f : info.fields)
    if (f.name == name) return &f;
  return nullptr;
}

// Component classes by name, remembered through one load: a scene names the
// same few classes over and over.
class ClassLookup {
 public:
  const ClassInfo* find(std::string_view type) {
    for (auto& [name, info] : seen_)
      if (name == type) return info;
    // A failed lookup is remembered as null as well. Past 32 names the list stops growing and
    // further classes are asked of the registry each time, with the same answer.
    const ClassInfo* info = Registry::global().find(std::string(type));
    if (seen_.size() < 32) seen_.emplace_back(std::string(type), info);
    return info;
  }

 private:
  std::vector<std::pair<std::string, const ClassInfo*>> seen_;
};

template <class Node>
class SceneCheck {
 public:
  // Keeps references to both arguments, so they must outlive the check.
  SceneCheck(const std::string& file, const SceneLimits& limits) : file_(file), limits_(limits) {}

  void run(const Node& scene) {
    std::optional<Node> objects;
    if (scene.isObject()) objects = scene.find("objects");
    // A top level that is no object, a missing list and a value of another type all end here. An
    // empty list passes.
    if (!objects || !objects->isArray()) throw SceneError(file_ + ": expected an object with an \"objects\" list");
    objects->forEachItem([&](const Node& o) { visit(o, nullptr, 0); });
  }

 private:
  void visit(const Node& o, const Where* parent, int depth) {
    std::optional<ObjectSlots<Node>> slots;
    if (o.isObject()) slots.emplace(o);
    const auto* name = slots ? &(*slots)[kName] : nullptr;
    bool named = name && *name && (*name)->isString();
    // Made before the first test so that each failure below can say where it is; an entry without
    // a usable name appears as "?".
    Where w{file_, parent, named ? (*name)->str() : std::string_view("?")};
    if (!slots) w.fail("objects", "an object entry must be a JSON object");
    // count_ runs over the whole scene, not one level, and is tested before descending.
    if (++count_ > limits_.maxObjects) w.fail("objects", "more objects than the limit");
    // Top-level objects have depth 0, so a maxDepth of 2 allows three levels of objects.
    if (depth > limits_.maxDepth) w.fail("children", "hierarchy deeper than the limit");
    if (!named) w.fail("name", "every object needs a name");
    if (slots->unknown) w.fail(*slots->unknown, "unknown object key");
    for (const auto& t : kTypedObjectKeys<Node>)
      if (auto& v = (*slots)[t.key]) checkType(*v, w, kObjectKeyNames[t.key], t.is, t.expected);
    // Named by the object's key, so a bad position reads "key 'position'".
    for (int k = 0; k < kObjectKeyCount; ++k)
      if (k != kChildren && slots->slot[k])
        checkNumbers(*slots->slot[k], w, kObjectKeyNames[k], limits_.maxMagnitude, 1, limits_.maxDepth * 4);
    if (auto& list = (*slots)[kComponents]) {
      if (!list->isArray()) w.fail("components", "expected a list");
      list->forEachItem([&](const Node& c) { checkComponent(c, w); });
    }
    if (auto& children = (*slots)[kChildren]) {
      if (!children->isArray()) w.fail("children", "expected a list");
      children->forEachItem([&](const Node& ch) { visit(ch, &w, depth + 1); });
    }
  }

  // Checks the class, the type of "enabled" and the field names. Whether a field's value suits the
  // field is found out only in setFields, when it is loaded.
  void checkComponent(const Node& c, const Where& w) {
    std::optional<Node> typeNode;
    if (c.isObject()) typeNode = c.find("type");
    if (!typeNode || !typeNode->isString()) w.fail("components", "each needs a \"type\"");
    std::string_view type = typeNode->str();
    const ClassInfo* info = classes_.find(type);
    if (!info) w.fail("type", "unknown component class '" + std::string(type) + "'");
    if (auto enabled = c.find("enabled"))
      checkType(*enabled, w, std::string(type) + ".enabled", &Node::isBool, "true or false");
    c.forEachMember([&](std::string_view k, const Node&) {
      if (k == "type" || k == "enabled" || k == "comment") return;
      if (!fieldNamed(*info, k))
        w.fail(std::string(type) + "." + std::string(k), "unknown field of " + std::string(type));
    });
  }

  const std::string& file_;
  const SceneLimits& limits_;
  std::size_t count_ = 0;
  ClassLookup classes_;
};

template <class Node>
Vec3 readVec3(const Node& j, const BuildWhere& w, const std::string& key, Vec3 fallback) {
  // The upper bound also protects v below, which has room for three numbers. With two numbers z
  // comes from the fallback: a scale of [2, 3] becomes (2, 3, 1).
  if (!j.isArray() || j.size() < 2 || j.size() > 3) w.fail(key, "expected [x, y] or [x, y, z]");
  float v[3] = {0, 0, fallback.z};
  int i = 0;
  j.forEachItem([&](const Node& x) {
    if (!x.isNumber()) w.fail(key, "expected numbers");
    v[i++] = x.asFloat();
  });
  return {v[0], v[1], v[2]};
}

class FileContext : public LoadContext {
 public:
  FileContext(Runtime& rt, const std::map<std::string, SceneObject*, std::less<>>& ids) : rt_(rt), ids_(ids) {}
  // "#door" means the object whose id is "door" in this file, and an unknown id gives null. Text
  // without the "#" is looked up in the whole runtime.
  SceneObject* resolveObject(const std::string& ref) override {
    if (!ref.empty() && ref[0] == '#') {
      // The map's std::less<> lets it be searched with a string_view, so the id is not copied.
      auto it = ids_.find(std::string_view(ref).substr(1));
      return it == ids_.end() ? nullptr : it->second;
    }
    return rt_.find(ref);
  }
  Assets& assets() override { return rt_.assets(); }

 private:
  Runtime& rt_;
  const std::map<std::string, SceneObject*, std::less<>>& ids_;
};

// A component's members as nlohmann-json's tree holds them: sorted by key,
// a key written twice read as its last value.
template <class Node>
void sortedMembers(const Node& c, std::vector<std::pair<std::string_view, Node>>& out) {
  out.clear();
  c.forEachMember([&](std::string_view k, const Node& v) { out.emplace_back(k, v); });
  if constexpr (!std::is_same_v<Node, JsonNode>) {
    // The sort must be stable: it keeps equal keys in file order, so the last of them is the one
    // written last.
    stableSortSmall(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // Of equal keys the last stays.
    auto keep = out.begin();
    // Compacts in place. Members b=1, a=2, b=3 are sorted to a=2, b=1, b=3, and a=2, b=3 remain.
    for (auto it = out.begin(); it != out.end(); ++it) {
      if (std::next(it) != out.end() && std::next(it)->first == it->first) continue;
      *keep++ = *it;
    }
    out.erase(keep, out.end());
  }
}

template <class Node>
class SceneBuild {
 public:
  SceneBuild(Runtime& runtime, const std::string& file) : runtime_(runtime), file_(file) {}

  std::vector<SceneObject*> run(const Node& scene) {
    // Opened before the first object is made, and told of the new objects only after all fields
    // are set.
    BatchScope batch(runtime_.lifecycle());
    try {
      scene.find("objects")->forEachItem([&](const Node& o) { make(o, nullptr); });
      setFields();
    } catch (...) {
      for (auto* o : created_) runtime_.destroy(*o);
      throw;
    }
    batch.created(created_);
    // created_ is a member, so without the move it would be copied. It leaves this builder spent;
    // each load makes a new one.
    return std::move(created_);
  }

 private:
  // A component waiting for its fields. The object is kept only to give its path in error
  // messages.
  struct PendingComponent {
    Component* component;
    const ClassInfo* info;
    Node json;
    const SceneObject* object;
  };

  // Creates the object before its children, so the result lists each parent ahead of its
  // descendants.
  void make(const Node& o, SceneObject* parent) {
    ObjectSlots<Node> slots(o);
    SceneObject& obj = runtime_.createObject(std::string(slots[kName]->str()), parent);
    BuildWhere w{file_, obj};
    // Recorded before any step below can throw, so the catch in run destroys a half-made object
    // too.
    created_.push_back(&obj);
    if (auto& id = slots[kId]) {
      // SceneCheck does not compare ids, so a repeat is found here: emplace reports false when the
      // id is already taken.
      if (!id->isString() || !ids_.emplace(std::string(id->str()), &obj).second) w.fail("id", "ids must be unique strings");
    }
    if (auto& tag = slots[kTag]) obj.setTag(std::string(tag->str()));
    if (auto& layerNode = slots[kLayer]) {
      // The check has proved only that this is a number within the magnitude limit, so the range
      // is tested here.
      int layer = layerNode->asInt();
      if (layer < 0 || layer > 31) w.fail("layer", "display layers run from 0 to 31");
      obj.setLayer(layer);
    }
    if (auto& active = slots[kActive]) obj.setActive(active->boolean());
    if (auto& survives = slots[kSurvivesLoads]; survives && survives->boolean()) obj.setSurvivesLoads(true);
    auto& t = obj.transform();
    if (auto& p = slots[kPosition]) t.setLocalPosition(readVec3(*p, w, "position", {}));
    if (auto& s = slots[kScale]) t.setLocalScale(readVec3(*s, w, "scale", {1, 1, 1}));
    // A single number is a turn about z: 90 is read as (0, 0, 90).
    if (auto& r = slots[kRotation])
      t.setLocalEulerAngles(r->isNumber() ? Vec3{0, 0, r->asFloat()} : readVec3(*r, w, "rotation", {}));
    if (auto& list = slots[kComponents])
      list->forEachItem([&](const Node& c) {
        const ClassInfo* info = classes_.find(c.find("type")->str());
        Component& comp = obj.addComponent(info->create(), info);
        if (auto enabled = c.find("enabled")) comp.setEnabled(enabled->boolean());
        // Field values wait for setFields, because ids_ is complete only after the last make.
        pending_.push_back({&comp, info, c, &obj});
      });
    if (auto& children = slots[kChildren]) children->forEachItem([&](const Node& ch) { make(ch, &obj); });
  }

  // Runs once all objects exist. Fields are loaded in key order, not file order, so both node
  // types give the same result and report the same first error.
  void setFields() {
    FileContext ctx(runtime_, ids_);
    std::vector<std::pair<std::string_view, Node>> members;
    Json scratch;
    for (auto& p : pending_) {
      sortedMembers(p.json, members);
      for (auto& [k, v] : members) {
        if (k == "type" || k == "enabled" || k == "comment") continue;
        const FieldInfo* f = fieldNamed(*p.info, k);
        try {
          f->load(*p.component, v.json(scratch), ctx);
        } catch (const SceneError& e) {
          // A SceneError's text is appended without the key; any other exception gets the key
          // named in front of it.
          throw SceneError(file_ + ": object '" + p.object->path() + "': " + p.info->name + " " + e.what());
        } catch (const std::exception& e) {
          throw SceneError(file_ + ": object '" + p.object->path() + "': " + p.info->name + " key '" +
                           std::string(k) + "': " + e.what());
        }
      }
      // Optional for a class. It runs after all the component's fields are set, so it can judge
      // them together, and an empty string means accepted.
      if (p.info->refuse)
        if (std::string bad = p.info->refuse(*p.component); !bad.empty())
          throw SceneError(file_ + ": object '" + p.object->path() + "': " + p.info->name + " " + bad);
    }
  }

  Runtime& runtime_;
  const std::string& file_;
  std::vector<SceneObject*> created_;
  std::vector<PendingComponent> pending_;
  std::map<std::string, SceneObject*, std::less<>> ids_;
  ClassLookup classes_;
};

}  // namespace

SceneDocument SceneLoader::read(const std::filesystem::path& file) const {
  std::error_code ec;
  // The size is asked for first, so a file over the limit is refused before any memory is taken
  // for it.
  auto size = std::filesystem::file_size(file, ec);
  std::string label = file.filename().string();
  if (ec) throw SceneError(label + ": cannot read the scene file");
  if (size > limits_.maxFileBytes) throw SceneError(label + ": scene file larger than the limit");
  // Read whole in one call; a file that cannot be opened reads as empty,
  // which no reader takes for JSON.
  std::string bytes;
  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    bytes.resize(size);
    // Trims to what was really read, in case the file became shorter after its size was taken.
    bytes.resize(std::fread(bytes.data(), 1, size, f));
    std::fclose(f);
  }
  return SceneDocument::parse(std::move(bytes), label);
}

void SceneLoader::check(const Json& scene, const std::string& file) const {
  SceneCheck<JsonNode>(file, limits_).run(JsonNode(scene));
}

// Remembers the limits a document passed under, so load after a check with equal limits does not
// walk it again, while other limits do.
void SceneLoader::check(SceneDocument& scene, const std::string& file) const {
  auto& p = scene.parsed();
  if (p.checkedWith == limits_) return;
  // A tree is already there if simdjson refused the bytes or an earlier fast check failed; then
  // only the tree is consulted.
  if (!p.tree) {
    try {
      SceneCheck<FastNode>(file, limits_).run(FastNode(p.root));
      p.checkedWith = limits_;
      return;
    } catch (const SceneError&) {
      // Refused: nlohmann-json's reading decides, and names the fault as it
      // always has (a key written twice may hide what the fast walk saw).
      Json tree = Json::parse(p.text(), nullptr, false);
      if (tree.is_discarded()) throw SceneError(file + ": not valid JSON");
      p.tree = std::move(tree);
    }
  }
  check(*p.tree, file);
  // Reached only when the check above did not throw, so a refused scene is never marked as
  // checked.
  p.checkedWith = limits_;
}

std::vector<SceneObject*> SceneLoader::load(const Json& scene, const std::string& file) {
  // A plain Json carries no record of an earlier check, so this runs on each load.
  check(scene, file);
  return SceneBuild<JsonNode>(runtime_, file).run(JsonNode(scene));
}

std::vector<SceneObject*> SceneLoader::load(SceneDocument& scene, const std::string& file) {
  check(scene, file);
  auto& p = scene.parsed();
  // Builds from the same reading that passed the check. Once a tree exists, the fast elements are
  // no longer used, since they may have been refused.
  if (p.tree) return SceneBuild<JsonNode>(runtime_, file).run(JsonNode(*p.tree));
  return SceneBuild<FastNode>(runtime_, file).run(FastNode(p.root));
}

std::vector<SceneObject*> SceneLoader::loadFile(const std::filesystem::path& file) {
  SceneDocument scene = read(file);
  return load(scene, file.filename().string());
}

}  // namespace engine
