#pragma once
// Enumerations as scene fields, written by name ("MiddleCenter"). A class
// makes its enum a field type by specialising EnumNames with the names in
// the order of the enumerators.
#include <array>
#include <string>
#include <type_traits>

#include "engine/scene/reflect.h"

namespace engine {

template <class E>
struct EnumNames {
  static constexpr bool defined = false;
};

// The enumerator's name; "?" for a value outside the names.
template <class E>
const char* enumName(E v);

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E> && EnumNames<E>::defined>> : PlainCodec<E> {
  static const char* typeName() { return EnumNames<E>::typeName; }
  static void load(const Json& j, E& v, LoadContext&, const std::string& key) {
    if (!j.is_string()) fieldTypeError(key, "a name", j);
    const auto& names = EnumNames<E>::names;
    std::string s = j.get<std::string>();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (s == names[i]) {
        v = static_cast<E>(i);
        return;
      }
    std::string choices;
    for (const char* n : names) choices += (choices.empty() ? "" : ", ") + std::string(n);
    throw SceneError("key '" + key + "': unknown " + EnumNames<E>::typeName + " '" + s + "' (one of: " + choices + ")");
  }
  static std::string save(E v) { return enumName(v); }
};

template <class E>
const char* enumName(E v) {
  auto i = static_cast<std::size_t>(v);
  return i < EnumNames<E>::names.size() ? EnumNames<E>::names[i] : "?";
}

}  // namespace engine
