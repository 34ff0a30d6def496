#include "engine/scene/scene_document.h"

#include "engine/scene/scene_nodes.h"

namespace engine {

namespace {

// The parser's buffers (about 14 bytes for each byte of the document) are
// kept between loads for documents up to this size, which holds every
// bundled scene; a larger one's go with it.
constexpr std::size_t kKeptParserBytes = 1u << 20;

std::unique_ptr<simdjson::dom::parser>& spareParser() {
  thread_local std::unique_ptr<simdjson::dom::parser> spare;
  return spare;
}

}  // namespace

SceneDocument::Parsed::Parsed() : parser(std::move(spareParser())) {
  if (!parser) parser = std::make_unique<simdjson::dom::parser>();
}

SceneDocument::Parsed::~Parsed() {
  if (parser->capacity() <= kKeptParserBytes && !spareParser()) spareParser() = std::move(parser);
}

SceneDocument::SceneDocument(std::unique_ptr<Parsed> p) : parsed_(std::move(p)) {}
SceneDocument::SceneDocument(SceneDocument&&) noexcept = default;
SceneDocument& SceneDocument::operator=(SceneDocument&&) noexcept = default;
SceneDocument::~SceneDocument() = default;

SceneDocument SceneDocument::parse(std::string bytes, const std::string& label) {
  auto p = std::make_unique<Parsed>();
  p->size = bytes.size();
  p->bytes = std::move(bytes);
  p->bytes.resize(p->size + simdjson::SIMDJSON_PADDING);
  simdjson::padded_string_view view(p->bytes.data(), p->size, p->bytes.size());
  if (p->parser->parse(view).get(p->root) != simdjson::SUCCESS) {
    Json tree = Json::parse(p->text(), nullptr, false);
    if (tree.is_discarded()) throw SceneError(label + ": not valid JSON");
    p->tree = std::move(tree);
  }
  return SceneDocument(std::move(p));
}

const char* FastNode::typeName() const {
  switch (type()) {
    case Type::ARRAY: return "array";
    case Type::OBJECT: return "object";
    case Type::STRING: return "string";
    case Type::BOOL: return "boolean";
    case Type::NULL_VALUE: return "null";
    default: return "number";
  }
}

Json FastNode::toJson(simdjson::dom::element e) {
  switch (e.type()) {
    case Type::ARRAY: {
      Json out = Json::array();
      simdjson::dom::array items = e.get_array().value_unsafe();
      for (auto v : items) out.push_back(toJson(v));
      return out;
    }
    case Type::OBJECT: {
      Json out = Json::object();
      // Assigned in file order, so a key written twice keeps its last value.
      simdjson::dom::object members = e.get_object().value_unsafe();
      for (auto field : members) out[std::string(field.key)] = toJson(field.value);
      return out;
    }
    case Type::INT64: {
      // nlohmann-json keeps a non-negative integer as unsigned.
      std::int64_t v = e.get_int64().value_unsafe();
      return v >= 0 ? Json(static_cast<std::uint64_t>(v)) : Json(v);
    }
    case Type::UINT64: return Json(e.get_uint64().value_unsafe());
    case Type::DOUBLE: return Json(e.get_double().value_unsafe());
    case Type::STRING: return Json(std::string(e.get_string().value_unsafe()));
    case Type::BOOL: return Json(e.get_bool().value_unsafe());
    case Type::NULL_VALUE: break;
  }
  return Json();
}

}  // namespace engine
