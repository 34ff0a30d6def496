/*
 * Turns scene JSON into component fields and bound calls, and back, and looks up the class
 * descriptions this needs. A codec's load checks type and range and throws SceneError with the key
 * path on bad data; save gives JSON, and copy redirects references through a CloneMap. loadBinding
 * checks a binding against the target's ClassInfo at load time, so Binding::invoke needs only the
 * stored target, operation name and argument. Registry::global() is shared state that expectedName
 * reads to word messages about missing references.
 */
#include "engine/scene/reflect.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

// These phrases finish the "takes ..." message in loadBinding. The switch has no default, so a
// compiler can warn about an ArgKind without a phrase; the return after it covers values outside
// the enum.
const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::String: return "a string";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Object: return "an object";
  }
  return "?";
}

const FieldInfo* ClassInfo::field(const std::string& n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const FieldInfo* ClassInfo::stateNamed(const std::string& n) const {
  for (auto& f : state)
    if (f.name == n) return &f;
  return nullptr;
}

// Names may repeat, because a class can offer one operation with and without an argument. The
// first declared entry is returned, and loadBinding searches ops itself when it needs the plain
// form.
const OpInfo* ClassInfo::op(const std::string& n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

Registry& Registry::global() {
  static Registry r;
  return r;
}

void Registry::insert(std::unique_ptr<ClassInfo> info) {
  // byType_ holds a plain pointer to the ClassInfo that byName_ owns. It is filled first because
  // info is null after the move.
  byType_[info->type] = info.get();
  byName_[info->name] = std::move(info);
}

const ClassInfo* Registry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (auto& [n, i] : byName_) out.push_back(n);
  return out;
}

// Fields that are not a single Ref have no label function and are skipped. The reference receives
// a pointer to a RefLabel owned by this description, so the ClassInfo must outlive the component.
void ClassInfo::labelReferences(Component& c) const {
  for (auto& f : fields)
    if (f.label) f.label(c);
}

// ---- references ----

std::string readableTypeName(std::type_index type) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If demangling fails,
  // the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && d ? std::string(d.get()) : std::string(type.name());
  // Namespaces and enclosing scopes go; template arguments stay whole.
  std::size_t scope = name.rfind("::", name.find('<'));
  // The search for "::" runs backwards from the first '<', so "engine::Foo<engine::Bar>" becomes
  // "Foo<engine::Bar>". Without a '<' it starts at the end of the name.
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

namespace {
std::string expectedName(std::type_index type) {
  if (type == typeid(SceneObject)) return "a scene object";
  std::string name;
  // A registered class is shown under its scene-file name, the one an author of scene data knows;
  // other types fall back to the C++ name.
  if (const ClassInfo* info = Registry::global().find(type)) {
    name = info->name;
  } else {
    name = readableTypeName(type);
  }
  bool vowel = !name.empty() && std::string("AEIOUaeiou").find(name[0]) != std::string::npos;
  return (vowel ? "an " : "a ") + name;
}
}  // namespace

// A label with field "icon" and expected type Image gives "field 'icon' is empty (an Image)".
// Without a label only the general phrase is possible.
std::string missingReferenceText(const RefLabel* label, bool destroyed) {
  if (!label) return destroyed ? "reference to a destroyed object" : "empty reference";
  return "field '" + label->field + "' " + (destroyed ? "names a destroyed object" : "is empty") + " (" +
         expectedName(label->expected) + ")";
}

// ---- bindings ----

void Binding::invoke() const {
  Component* c = target.tryGet();
  if (!c) {
    log("Binding to '" + operation + "' skipped: its target was destroyed");
    return;
  }
  // The operation is looked up by name at call time, inside the fault boundary, so an exception
  // from it does not stop the bindings that follow in Callbacks::invoke.
  c->runtime().faults().guard(c, operation.c_str(), [&] { c->callOperation(operation, arg); });
}

void Callbacks::invoke() const {
  // Copies: a binding may change the list it belongs to.
  auto bs = bindings;
  // Bindings run before listeners. A listener added during this call first runs at the next
  // invoke, and one removed during it still runs now.
  auto ls = listeners_;
  for (auto& b : bs) b.invoke();
  for (auto& l : ls) {
    if (Runtime* rt = Runtime::current())
      rt->guard("listener", l);
    else
      l();
  }
}

// ---- codecs ----

void fieldTypeError(const std::string& key, const char* expected, const Json& got) {
  throw SceneError("key '" + key + "': expected " + expected + ", got " + std::string(got.type_name()));
}

void FieldCodec<int>::load(const Json& j, int& v, LoadContext&, const std::string& key) {
  if (!j.is_number_integer()) fieldTypeError(key, "a whole number", j);
  auto x = j.get<long long>();
  // The value is read as long long so that the range can be tested before narrowing: 2147483648 is
  // refused here instead of being changed by the cast.
  if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
    throw SceneError("key '" + key + "': number outside the 32-bit range");
  v = static_cast<int>(x);
}

void FieldCodec<float>::load(const Json& j, float& v, LoadContext&, const std::string& key) {
  if (!j.is_number()) fieldTypeError(key, "a number", j);
  double x = j.get<double>();
  // The 1e30 limit lies well below the largest float (about 3.4e38), so the cast below cannot
  // overflow to infinity.
  if (!std::isfinite(x) || std::fabs(x) > 1e30) throw SceneError("key '" + key + "': number out of range");
  v = static_cast<float>(x);
}

void FieldCodec<std::string>::load(const Json& j, std::string& v, LoadContext&, const std::string& key) {
  if (!j.is_string()) fieldTypeError(key, "a string", j);
  v = j.get<std::string>();
}

namespace {
// Shared by the vector and colour codecs. The length is checked against min and max here, so
// callers may index up to min - 1 freely and must test the size for optional trailing items.
std::vector<float> numbers(const Json& j, const std::string& key, std::size_t min, std::size_t max) {
  if (!j.is_array() || j.size() < min || j.size() > max) fieldTypeError(key, "a list of numbers", j);
  std::vector<float> out;
  for (auto& x : j) {
    if (!x.is_number()) fieldTypeError(key, "a list of numbers", j);
    double d = x.get<double>();
    if (!std::isfinite(d)) throw SceneError("key '" + key + "': number out of range");
    out.push_back(static_cast<float>(d));
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color32> parseHex(const std::string& s) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  std::uint8_t ch[4] = {0, 0, 0, 255};
  // Each pass reads the two digits after position i, so i / 2 is the channel: "#FF8000" gives 255,
  // 128, 0 at i = 0, 2, 4. Alpha keeps its preset 255 unless nine characters bring a fourth pass.
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    ch[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Color32{ch[0], ch[1], ch[2], ch[3]};
}
}  // namespace

void FieldCodec<Vec2>::load(const Json& j, Vec2& v, LoadContext&, const std::string& key) {
  auto n = numbers(j, key, 2, 2);
  v = {n[0], n[1]};
}

void FieldCodec<Vec3>::load(const Json& j, Vec3& v, LoadContext&, const std::string& key) {
  auto n = numbers(j, key, 2, 3);
  // A two-number list is accepted and gets z = 0.
  v = {n[0], n[1], n.size() > 2 ? n[2] : 0.f};
}

void FieldCodec<Color>::load(const Json& j, Color& v, LoadContext&, const std::string& key) {
  if (j.is_string()) {
    auto c = parseHex(j.get<std::string>());
    if (!c) fieldTypeError(key, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
    v = toColor(*c);
    return;
  }
  auto n = numbers(j, key, 3, 4);
  // A missing alpha means opaque, which is 1 here and 255 in the Color32 codec.
  v = {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.f};
}

void FieldCodec<Color32>::load(const Json& j, Color32& v, LoadContext&, const std::string& key) {
  if (j.is_string()) {
    auto c = parseHex(j.get<std::string>());
    if (!c) fieldTypeError(key, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
    v = *c;
    return;
  }
  auto n = numbers(j, key, 3, 4);
  auto ch = [&](float x) {
    // Channels must be whole numbers in range before the cast to a byte, so 127.5 and 256 are both
    // refused rather than rounded or wrapped.
    if (x < 0 || x > 255 || x != std::floor(x)) throw SceneError("key '" + key + "': channels run from 0 to 255");
    return static_cast<std::uint8_t>(x);
  };
  v = {ch(n[0]), ch(n[1]), ch(n[2]), n.size() > 3 ? ch(n[3]) : std::uint8_t(255)};
}

// A null result means the data left the reference empty on purpose (null or ""). A name that
// resolves to nothing throws instead, so callers need not tell the two apart.
SceneObject* loadObjectRef(const Json& j, LoadContext& ctx, const std::string& key) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return nullptr;
  if (!j.is_string()) fieldTypeError(key, "an object reference (\"#id\" or a path)", j);
  SceneObject* o = ctx.resolveObject(j.get<std::string>());
  if (!o) throw SceneError("key '" + key + "': no object '" + j.get<std::string>() + "'");
  return o;
}

void FieldCodec<Ref<SceneObject>>::load(const Json& j, Ref<SceneObject>& v, LoadContext& ctx, const std::string& key) {
  v = loadObjectRef(j, ctx, key);
}

Ref<SceneObject> FieldCodec<Ref<SceneObject>>::copy(const Ref<SceneObject>& v, const CloneMap& m) {
  // remap returns its input when the object is not in the map, so a reference to something outside
  // the copied template still points at the same object.
  return v ? Ref<SceneObject>(m.remap(v.raw())) : v;
}

Json FieldCodec<Ref<SceneObject>>::save(const Ref<SceneObject>& v) {
  SceneObject* o = v.tryGet();
  return o ? Json(o->path()) : Json();
}

Json FieldCodec<Callbacks>::save(const Callbacks& v) {
  Json out = Json::array();
  // Only bindings are listed, without their arguments; listeners added from code are left out. A
  // dead target gives null for both target and component.
  for (auto& b : v.bindings) {
    Component* c = b.target.tryGet();
    out.push_back({{"target", c ? Json(c->object().path()) : Json()},
                   {"component", c ? Json(c->className()) : Json()},
                   {"op", b.operation}});
  }
  return out;
}

Binding loadBinding(const Json& j, LoadContext& ctx, const std::string& key) {
  if (!j.is_object()) fieldTypeError(key, "a binding {target, component, op, arg}", j);
  // Unknown keys are refused, so a misspelt "arg" is reported instead of being taken as a missing
  // argument.
  for (auto& [k, v] : j.items())
    if (k != "target" && k != "component" && k != "op" && k != "arg")
      throw SceneError("key '" + key + "." + k + "': unknown binding key");
  if (!j.contains("target") || !j.contains("component") || !j.contains("op"))
    throw SceneError("key '" + key + "': a binding needs target, component and op");
  SceneObject* target = loadObjectRef(j["target"], ctx, key + ".target");
  if (!target) throw SceneError("key '" + key + ".target': a binding needs a target");
  std::string cls = j["component"].get<std::string>();
  Component* comp = target->componentByClass(cls);
  if (!comp) throw SceneError("key '" + key + ".component': object '" + target->path() + "' has no " + cls);
  std::string opName = j["op"].get<std::string>();
  // With an argument present, the first declared form of the operation decides which type is
  // accepted.
  const OpInfo* op = comp->classInfo()->op(opName);
  if (!op) throw SceneError("key '" + key + ".op': " + cls + " has no operation '" + opName + "'");
  Binding b{Ref<Component>(comp), opName, Arg{}};
  const Json* a = j.contains("arg") ? &j["arg"] : nullptr;
  // An operation offered with and without an argument: a binding without one takes the plain form.
  if (!a || a->is_null())
    for (const auto& o : comp->classInfo()->ops)
      if (o.name == opName && o.arg == ArgKind::None) {
        op = &o;
        break;
      }
  // Captures op by reference, so the message names the form chosen above. It throws every time,
  // which is why the cases below can dereference a after calling it.
  auto mismatch = [&] {
    throw SceneError("key '" + key + ".arg': " + cls + "." + opName + " takes " + argKindName(op->arg));
  };
  switch (op->arg) {
    case ArgKind::None:
      if (a && !a->is_null()) mismatch();
      break;
    case ArgKind::Int:
      if (!a || !a->is_number_integer()) mismatch();
      b.arg = Arg(a->get<int>());
      break;
    case ArgKind::Float:
      // Whole numbers pass too: 3 is stored as the float 3.
      if (!a || !a->is_number() || !std::isfinite(a->get<double>())) mismatch();
      b.arg = Arg(a->get<float>());
      break;
    case ArgKind::String:
      if (!a || !a->is_string()) mismatch();
      b.arg = Arg(a->get<std::string>());
      break;
    case ArgKind::Bool:
      if (!a || !a->is_boolean()) mismatch();
      b.arg = Arg(a->get<bool>());
      break;
    case ArgKind::Object:
      // The object argument is optional: a missing, null or "" value gives an empty reference.
      b.arg = Arg(Ref<SceneObject>(a ? loadObjectRef(*a, ctx, key + ".arg") : nullptr));
      break;
  }
  return b;
}

void FieldCodec<Callbacks>::load(const Json& j, Callbacks& v, LoadContext& ctx, const std::string& key) {
  if (!j.is_array()) fieldTypeError(key, "a list of bindings", j);
  // Loading replaces the bindings but keeps listeners that code has already added.
  v.bindings.clear();
  // The index becomes part of the key, so an error in the first entry of "onClick" reads
  // "onClick[0].op".
  for (std::size_t i = 0; i < j.size(); ++i)
    v.bindings.push_back(loadBinding(j[i], ctx, key + "[" + std::to_string(i) + "]"));
}

Callbacks FieldCodec<Callbacks>::copy(const Callbacks& v, const CloneMap& m) {
  // Starts from an empty Callbacks, so listeners added from code stay with the original and are
  // not carried to the copy.
  Callbacks out;
  for (auto& b : v.bindings) {
    Binding c = b;
    c.target = b.target ? Ref<Component>(m.remap(b.target.raw())) : b.target;
    // An object passed as the argument is redirected like the target. If a template's button acts
    // on its own child, the copied button then acts on the copied child.
    if (auto* o = std::get_if<Ref<SceneObject>>(&b.arg.value); o && *o) c.arg = Arg(Ref<SceneObject>(m.remap(o->raw())));
    out.bindings.push_back(std::move(c));
  }
  return out;
}

}  // namespace engine
