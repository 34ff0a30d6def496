#pragma once
// The two ways the scene loader reads a JSON value, behind one interface so
// the check and the build are written once: `JsonNode` over a tree of
// nlohmann-json (scenes built in code, and files the fast reader refuses)
// and `FastNode` over a simdjson document (scene files). Both answer as the
// nlohmann tree would: the same type names, integers and floats told apart
// the same way, and a key written twice read as its last value.
//
// One difference stays on purpose: an object's members come in file order,
// duplicates included, from a `FastNode` but sorted and de-duplicated from a
// `JsonNode`. So a check over a `FastNode` refuses whatever the tree would
// refuse (and a little more, through duplicates); its refusal is then
// decided again over the tree, which gives the message.
#include <optional>
#include <string>
#include <string_view>

#include <simdjson.h>

#include "engine/scene/reflect.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/scene_loader.h"

namespace engine {

struct SceneDocument::Parsed {
  Parsed();
  ~Parsed();
  Parsed(const Parsed&) = delete;
  Parsed& operator=(const Parsed&) = delete;

  std::string bytes;  // the file, with simdjson's padding after `size`
  std::size_t size = 0;
  // Taken from the thread's spare and given back, so a load does not fault
  // in fresh pages for the parser's buffers every time.
  std::unique_ptr<simdjson::dom::parser> parser;
  simdjson::dom::element root;
  std::optional<Json> tree;  // set when the document is read through nlohmann-json
  std::optional<SceneLimits> checkedWith;
  std::string_view text() const { return {bytes.data(), size}; }
};

class JsonNode {
 public:
  explicit JsonNode(const Json& j) : j_(&j) {}
  bool isObject() const { return j_->is_object(); }
  bool isArray() const { return j_->is_array(); }
  bool isStructured() const { return j_->is_structured(); }
  bool isString() const { return j_->is_string(); }
  bool isBool() const { return j_->is_boolean(); }
  bool isNumber() const { return j_->is_number(); }
  bool isFloat() const { return j_->is_number_float(); }
  bool isInteger() const { return j_->is_number_integer(); }
  std::string_view str() const { return j_->get_ref<const std::string&>(); }
  bool boolean() const { return j_->get<bool>(); }
  double number() const { return j_->get<double>(); }
  float asFloat() const { return j_->get<float>(); }
  int asInt() const { return j_->get<int>(); }
  std::size_t size() const { return j_->size(); }
  const char* typeName() const { return j_->type_name(); }
  std::optional<JsonNode> find(std::string_view key) const {
    auto it = j_->find(key);
    if (it == j_->end()) return std::nullopt;
    return JsonNode(*it);
  }
  template <class F>
  void forEachMember(F&& f) const {
    for (auto& [k, v] : j_->items()) f(std::string_view(k), JsonNode(v));
  }
  // Items of an array, values of an object.
  template <class F>
  void forEachItem(F&& f) const {
    for (auto& v : *j_) f(JsonNode(v));
  }
  // The value as the field codecs take it; no copy.
  const Json& json(Json&) const { return *j_; }

 private:
  const Json* j_;
};

class FastNode {
 public:
  using Type = simdjson::dom::element_type;
  explicit FastNode(simdjson::dom::element e) : e_(e), type_(e.type()) {}
  Type type() const { return type_; }
  bool isObject() const { return type() == Type::OBJECT; }
  bool isArray() const { return type() == Type::ARRAY; }
  bool isStructured() const { return isObject() || isArray(); }
  bool isString() const { return type() == Type::STRING; }
  bool isBool() const { return type() == Type::BOOL; }
  bool isNumber() const { return isFloat() || isInteger(); }
  bool isFloat() const { return type() == Type::DOUBLE; }
  bool isInteger() const { return type() == Type::INT64 || type() == Type::UINT64; }
  std::string_view str() const { return e_.get_string().value_unsafe(); }
  bool boolean() const { return e_.get_bool().value_unsafe(); }
  double number() const { return e_.get_double().value_unsafe(); }  // any number, as a double
  float asFloat() const { return as<float>(); }
  int asInt() const { return as<int>(); }
  std::size_t size() const {
    return isArray() ? array().size() : isObject() ? object().size() : 0;
  }
  const char* typeName() const;
  // The last member of that key, as the tree keeps it.
  std::optional<FastNode> find(std::string_view key) const {
    std::optional<FastNode> found;
    for (auto field : object())
      if (field.key == key) found = FastNode(field.value);
    return found;
  }
  template <class F>
  void forEachMember(F&& f) const {
    for (auto field : object()) f(field.key, FastNode(field.value));
  }
  template <class F>
  void forEachItem(F&& f) const {
    if (isArray())
      for (auto v : array()) f(FastNode(v));
    else
      for (auto field : object()) f(FastNode(field.value));
  }
  // The value as an nlohmann tree, built in `scratch`.
  const Json& json(Json& scratch) const {
    scratch = toJson(e_);
    return scratch;
  }
  static Json toJson(simdjson::dom::element e);

 private:
  // By value: the result these come from is gone at the end of the statement.
  simdjson::dom::object object() const { return e_.get_object().value_unsafe(); }
  simdjson::dom::array array() const { return e_.get_array().value_unsafe(); }
  // A number converted as nlohmann-json's get<T> converts what it stored.
  template <class T>
  T as() const {
    switch (type()) {
      case Type::INT64: return static_cast<T>(e_.get_int64().value_unsafe());
      case Type::UINT64: return static_cast<T>(e_.get_uint64().value_unsafe());
      case Type::DOUBLE: return static_cast<T>(e_.get_double().value_unsafe());
      case Type::BOOL: return static_cast<T>(e_.get_bool().value_unsafe());
      default: return T{};
    }
  }
  simdjson::dom::element e_;
  Type type_;
};

}  // namespace engine
