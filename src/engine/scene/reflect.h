#pragma once
// Reflection: every component class declares its scene-configured fields and
// public operations in one static `reflect(ClassBuilder<T>&)`. The registry
// maps class names to a factory and that description; the scene loader,
// bindings, delayed calls, copies of objects and replay scripts use it.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"

namespace engine {

using Json = nlohmann::json;

enum class ArgKind { None, Int, Float, String, Bool, Object };
const char* argKindName(ArgKind k);

// The one argument an operation may take.
struct Arg {
  std::variant<std::monostate, int, float, std::string, bool, Ref<SceneObject>> value;
  Arg() = default;
  Arg(int v) : value(v) {}
  Arg(float v) : value(v) {}
  Arg(double v) : value(static_cast<float>(v)) {}
  Arg(const char* v) : value(std::string(v)) {}
  Arg(std::string v) : value(std::move(v)) {}
  Arg(bool v) : value(v) {}
  Arg(Ref<SceneObject> v) : value(std::move(v)) {}
  ArgKind kind() const { return static_cast<ArgKind>(value.index()); }
};

// A scene file or script refused: names the file, the object and the key.
class SceneError : public std::runtime_error {
 public:
  explicit SceneError(const std::string& what) : std::runtime_error(what) {}
};

// What field decoders need while a scene is built.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // An object by "#id" or by a path of names from the scene root; nullptr when absent.
  virtual SceneObject* resolveObject(const std::string& reference) = 0;
  virtual Assets& assets() = 0;
};

// Maps template objects to their copies while an object is copied.
struct CloneMap {
  std::unordered_map<const Lifetimed*, Lifetimed*> map;
  template <class T>
  T* remap(T* p) const {
    auto it = map.find(p);
    return it == map.end() ? p : static_cast<T*>(it->second);
  }
};

// A bound call: a button click, an animation event, a UI event.
struct Binding {
  Ref<Component> target;
  std::string operation;
  Arg arg;
  void invoke() const;
};

// An ordered list of bindings plus listeners added from code.
class Callbacks {
 public:
  std::vector<Binding> bindings;
  void addListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
  void removeAllListeners() { listeners_.clear(); }
  // Each binding and listener runs inside the fault boundary.
  void invoke() const;
  std::size_t size() const { return bindings.size() + listeners_.size(); }

 private:
  std::vector<std::function<void()>> listeners_;
};

// Decoding and copying of each field type. Specialisations below.
template <class V, class = void>
struct FieldCodec;

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<void(Component&, const Json&, LoadContext&)> load;
  std::function<void(const Component&, Component&, const CloneMap&)> copy;
  // Reference fields only: gives the component's reference its label.
  std::function<void(Component&)> label;
  // The field's value as scene files write it (references as object paths);
  // empty for a type that cannot be written back.
  std::function<Json(const Component&)> read;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;  // the first parameter's kind
  std::function<void(Component&, const Arg&)> call;
  // Every parameter, and the call with all of them; missing arguments take
  // their type's empty value. It gives back what the operation returns, as
  // a scene file would write it (null for nothing, or a timed sequence).
  std::vector<ArgKind> params;
  std::function<Json(Component&, const std::vector<Arg>&)> callAll;
};

class ClassInfo {
 public:
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // What a component keeps for itself, by name, read-only: no scene file
  // sets it, a replay script may look at it (only `read` is set).
  std::vector<FieldInfo> state;
  // Scene-data rules beyond field types, run by `playnest check` on a built
  // component: "" when the component is fine, else what is wrong.
  std::function<std::string(const Component&)> check;
  // Values the scene loader refuses outright (numbers a library must not see):
  // "" or "key 'name': what is wrong".
  std::function<std::string(const Component&)> refuse;

  const FieldInfo* field(const std::string& n) const;
  const FieldInfo* stateNamed(const std::string& n) const;
  const OpInfo* op(const std::string& n) const;
  // Labels every reference field of `c` (an instance of this class) with its
  // name and expected class, for MissingReference messages.
  void labelReferences(Component& c) const;
};

template <class V>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {
  using Target = X;
};

// A codec that can write a value back as scene files write it.
template <class Codec, class V>
concept SavesField = requires(const V& v) { Codec::save(v); };

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class V, class C>
  ClassBuilder& field(const char* name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    using Codec = FieldCodec<V>;
    info_.fields.push_back(FieldInfo{
        name, Codec::typeName(),
        [member, key = std::string(name)](Component& c, const Json& j, LoadContext& ctx) {
          Codec::load(j, static_cast<T&>(c).*member, ctx, key);
        },
        [member](const Component& src, Component& dst, const CloneMap& m) {
          static_cast<T&>(dst).*member = Codec::copy(static_cast<const T&>(src).*member, m);
        },
        {},
        {}});
    if constexpr (SavesField<Codec, V>)
      info_.fields.back().read = [member](const Component& c) {
        return Json(Codec::save(static_cast<const T&>(c).*member));
      };
    if constexpr (IsRef<V>::value) {
      // Owned by the class description, which outlives every component of the class.
      auto label = std::make_shared<const RefLabel>(RefLabel{name, typeid(typename IsRef<V>::Target)});
      info_.fields.back().label = [member, label](Component& c) {
        (static_cast<T&>(c).*member).setLabel(label.get());
      };
    }
    return *this;
  }

  // Private state shown read-only by name: `get` gives what a scene file
  // would write for it.
  template <class F>
  ClassBuilder& state(const char* name, F get) {
    FieldInfo f;
    f.name = name;
    f.typeName = "state";
    f.read = [get](const Component& c) { return Json(get(static_cast<const T&>(c))); };
    info_.state.push_back(std::move(f));
    return *this;
  }

  // A rule the scene loader itself enforces after the fields are set.
  template <class F>
  ClassBuilder& refuse(F rule) {
    info_.refuse = [rule](const Component& c) { return std::string(rule(static_cast<const T&>(c))); };
    return *this;
  }

  template <class F>
  ClassBuilder& check(F rule) {
    info_.check = [rule](const Component& c) { return std::string(rule(static_cast<const T&>(c))); };
    return *this;
  }

  template <class R, class C>
  ClassBuilder& op(const char* name, R (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.ops.push_back(OpInfo{name, ArgKind::None, [fn](Component& c, const Arg&) {
                                 callAndStart(c, [&] { return (static_cast<T&>(c).*fn)(); });
                               },
                               {},
                               {}});
    info_.ops.back().callAll = [fn](Component& c, const std::vector<Arg>&) {
      return callAndStart(c, [&] { return (static_cast<T&>(c).*fn)(); });
    };
    return *this;
  }

  // An operation that only answers (a query a script may call).
  template <class R, class C>
  ClassBuilder& op(const char* name, R (C::*fn)() const) {
    static_assert(std::is_base_of_v<C, T>);
    info_.ops.push_back(OpInfo{name, ArgKind::None, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); },
                               {},
                               [fn](Component& c, const std::vector<Arg>&) {
                                 return callAndStart(c, [&] { return (static_cast<const T&>(c).*fn)(); });
                               }});
    return *this;
  }

  template <class R, class C, class A>
  ClassBuilder& op(const char* name, R (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using P = std::remove_cvref_t<A>;
    info_.ops.push_back(OpInfo{name, kindOf<P>(), [fn](Component& c, const Arg& a) {
                                 P value = argAs<P>(a);
                                 callAndStart(c, [&] { return (static_cast<T&>(c).*fn)(value); });
                               },
                               {},
                               {}});
    info_.ops.back().params = {kindOf<P>()};
    info_.ops.back().callAll = [fn](Component& c, const std::vector<Arg>& args) {
      P value = argAs<P>(args.empty() ? Arg() : args[0]);
      return callAndStart(c, [&] { return (static_cast<T&>(c).*fn)(value); });
    };
    return *this;
  }

  // Operations of several parameters: bindings give the first, replay
  // scripts every one.
  template <class R, class C, class A1, class A2, class... As>
  ClassBuilder& op(const char* name, R (C::*fn)(A1, A2, As...)) {
    static_assert(std::is_base_of_v<C, T>);
    auto callAll = [fn](Component& c, const std::vector<Arg>& args) {
      return callWith<std::remove_cvref_t<A1>, std::remove_cvref_t<A2>, std::remove_cvref_t<As>...>(
          c, args, fn, std::index_sequence_for<A1, A2, As...>{});
    };
    info_.ops.push_back(OpInfo{name, kindOf<std::remove_cvref_t<A1>>(),
                               [callAll](Component& c, const Arg& a) { callAll(c, {a}); },
                               {kindOf<std::remove_cvref_t<A1>>(), kindOf<std::remove_cvref_t<A2>>(),
                                kindOf<std::remove_cvref_t<As>>()...},
                               callAll});
    return *this;
  }

 private:
  template <class... P, class Fn, std::size_t... I>
  static Json callWith(Component& c, const std::vector<Arg>& args, Fn fn, std::index_sequence<I...>) {
    std::tuple<P...> values{argAs<P>(I < args.size() ? args[I] : Arg())...};
    return callAndStart(c, [&] { return (static_cast<T&>(c).*fn)(std::get<I>(values)...); });
  }
  template <class F>
  static Json callAndStart(Component& c, F&& f) {
    using R = std::remove_cvref_t<decltype(f())>;
    if constexpr (std::is_same_v<R, Routine>) {
      c.startRoutine(f());
    } else if constexpr (std::is_same_v<R, void>) {
      f();
    } else if constexpr (std::is_arithmetic_v<R> || std::is_same_v<R, std::string>) {
      return Json(f());
    } else {
      f();
    }
    return nullptr;
  }
  template <class P>
  static constexpr ArgKind kindOf() {
    if constexpr (std::is_same_v<P, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<P, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<P, std::string>) return ArgKind::String;
    else if constexpr (std::is_same_v<P, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<P, SceneObject*> || std::is_same_v<P, Ref<SceneObject>>) return ArgKind::Object;
    else static_assert(sizeof(P) == 0, "unsupported operation argument type");
  }
  template <class P>
  static P argAs(const Arg& a) {
    if constexpr (std::is_same_v<P, SceneObject*>) {
      auto* r = std::get_if<Ref<SceneObject>>(&a.value);
      return r ? r->tryGet() : nullptr;
    } else if constexpr (std::is_same_v<P, float>) {
      if (auto* i = std::get_if<int>(&a.value)) return static_cast<float>(*i);
      auto* v = std::get_if<float>(&a.value);
      return v ? *v : 0.f;
    } else {
      auto* v = std::get_if<P>(&a.value);
      return v ? *v : P{};
    }
  }
  ClassInfo& info_;
};

class Registry {
 public:
  static Registry& global();

  // Registers T under `name`; T::reflect(ClassBuilder<T>&) describes it.
  template <class T>
  void add(const std::string& name) {
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = typeid(T);
    info->create = [] {
      auto c = std::unique_ptr<Component>(new T());
      c->state().callbacks = static_cast<std::uint8_t>(callbacksOf<T>());
      return c;
    };
    ClassBuilder<T> b(*info);
    T::reflect(b);
    insert(std::move(info));
  }
  const ClassInfo* find(const std::string& name) const;
  const ClassInfo* find(std::type_index type) const;
  std::vector<std::string> names() const;

 private:
  void insert(std::unique_ptr<ClassInfo> info);
  std::map<std::string, std::unique_ptr<ClassInfo>> byName_;
  std::unordered_map<std::type_index, const ClassInfo*> byType_;
};

// ---- field codecs ----

[[noreturn]] void fieldTypeError(const std::string& key, const char* expected, const Json& got);

template <class V>
struct PlainCodec {
  static V copy(const V& v, const CloneMap&) { return v; }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
  static const char* typeName() { return "bool"; }
  static void load(const Json& j, bool& v, LoadContext&, const std::string& key) {
    if (!j.is_boolean()) fieldTypeError(key, "true or false", j);
    v = j.get<bool>();
  }
  static bool save(bool v) { return v; }
};

template <>
struct FieldCodec<int> : PlainCodec<int> {
  static const char* typeName() { return "int"; }
  static void load(const Json& j, int& v, LoadContext&, const std::string& key);
  static int save(int v) { return v; }
};

template <>
struct FieldCodec<float> : PlainCodec<float> {
  static const char* typeName() { return "float"; }
  static void load(const Json& j, float& v, LoadContext&, const std::string& key);
  static double save(float v) { return v; }
};

template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
  static const char* typeName() { return "string"; }
  static void load(const Json& j, std::string& v, LoadContext&, const std::string& key);
  static const std::string& save(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> : PlainCodec<Vec2> {
  static const char* typeName() { return "vector2"; }
  static void load(const Json& j, Vec2& v, LoadContext&, const std::string& key);
  static Json save(Vec2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> : PlainCodec<Vec3> {
  static const char* typeName() { return "vector3"; }
  static void load(const Json& j, Vec3& v, LoadContext&, const std::string& key);
  static Json save(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Color> : PlainCodec<Color> {
  static const char* typeName() { return "colour"; }
  static void load(const Json& j, Color& v, LoadContext&, const std::string& key);
  static Json save(Color v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <>
struct FieldCodec<Color32> : PlainCodec<Color32> {
  static const char* typeName() { return "colour32"; }
  static void load(const Json& j, Color32& v, LoadContext&, const std::string& key);
  static Json save(Color32 v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

// Object reference: "#id" or a path of names.
template <>
struct FieldCodec<Ref<SceneObject>> {
  static const char* typeName() { return "object"; }
  static void load(const Json& j, Ref<SceneObject>& v, LoadContext& ctx, const std::string& key);
  static Ref<SceneObject> copy(const Ref<SceneObject>& v, const CloneMap& m);
  // The object's path; null for an empty or dead reference.
  static Json save(const Ref<SceneObject>& v);
};

SceneObject* loadObjectRef(const Json& j, LoadContext& ctx, const std::string& key);

// Component reference: the object's reference; the component is found by type.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static const char* typeName() { return "component"; }
  static void load(const Json& j, Ref<T>& v, LoadContext& ctx, const std::string& key) {
    SceneObject* o = loadObjectRef(j, ctx, key);
    if (!o) {
      v = nullptr;
      return;
    }
    T* c = o->getComponent<T>();
    if (!c) throw SceneError("key '" + key + "': object '" + o->path() + "' has no component of the expected type");
    v = c;
  }
  static Ref<T> copy(const Ref<T>& v, const CloneMap& m) { return v ? Ref<T>(m.remap(v.raw())) : v; }
  // The path of the component's object; null for an empty or dead reference.
  static Json save(const Ref<T>& v) {
    T* c = v.tryGet();
    return c ? Json(c->object().path()) : Json();
  }
};

// Asset reference by name; null or "" is an empty slot.
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<IsAsset<A>::value>> : PlainCodec<std::shared_ptr<A>> {
  static const char* typeName() { return IsAsset<A>::name; }
  static void load(const Json& j, std::shared_ptr<A>& v, LoadContext& ctx, const std::string& key) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      v = nullptr;
      return;
    }
    if (!j.is_string()) fieldTypeError(key, "an asset name", j);
    v = ctx.assets().get<A>(j.get<std::string>());
    if (!v) throw SceneError("key '" + key + "': no " + IsAsset<A>::name + " asset named '" + j.get<std::string>() + "'");
  }
  static Json save(const std::shared_ptr<A>& v) {
    if (!v) return Json();
    if constexpr (std::is_same_v<A, Texture>) return v->name();
    else return v->name;
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static std::string typeNameStr() { return std::string("list of ") + FieldCodec<V>::typeName(); }
  static const char* typeName() {
    static const std::string n = typeNameStr();
    return n.c_str();
  }
  static void load(const Json& j, std::vector<V>& v, LoadContext& ctx, const std::string& key) {
    if (!j.is_array()) fieldTypeError(key, "a list", j);
    v.clear();
    v.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      V item{};
      FieldCodec<V>::load(j[i], item, ctx, key + "[" + std::to_string(i) + "]");
      v.push_back(std::move(item));
    }
  }
  static Json save(const std::vector<V>& v)
    requires SavesField<FieldCodec<V>, V>
  {
    Json out = Json::array();
    for (auto& x : v) out.push_back(Json(FieldCodec<V>::save(x)));
    return out;
  }
  static std::vector<V> copy(const std::vector<V>& v, const CloneMap& m) {
    std::vector<V> out;
    out.reserve(v.size());
    for (auto& x : v) out.push_back(FieldCodec<V>::copy(x, m));
    return out;
  }
};

template <>
struct FieldCodec<Callbacks> {
  static const char* typeName() { return "bindings"; }
  static void load(const Json& j, Callbacks& v, LoadContext& ctx, const std::string& key);
  static Callbacks copy(const Callbacks& v, const CloneMap& m);
  // [{"target": path, "component": class, "op": name}, ...]
  static Json save(const Callbacks& v);
};

// Parses one binding {"target": ref, "component": class, "op": name, "arg": value}.
Binding loadBinding(const Json& j, LoadContext& ctx, const std::string& key);

}  // namespace engine
