#pragma once
// Setting a component's reflected fields by name from JSON, as a scene file
// would, for components built in code by a test.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"

namespace harness {

// Resolves references by object path, as a scene file's paths do.
class CodeContext : public engine::LoadContext {
 public:
  explicit CodeContext(engine::Runtime& rt) : rt_(rt) {}
  engine::SceneObject* resolveObject(const std::string& reference) override { return rt_.find(reference); }
  engine::Assets& assets() override { return rt_.assets(); }

 private:
  engine::Runtime& rt_;
};

// Sets reflected fields by name (private ones too) on a component of a
// registered class, made in code or by name; an unknown class or field
// fails the test.
inline void configure(engine::Component& c, const nlohmann::json& fields) {
  const engine::ClassInfo* info = c.classInfo() ? c.classInfo() : engine::Registry::global().find(typeid(c));
  if (!info) {
    ADD_FAILURE() << "configure: the component's class is not registered";
    return;
  }
  CodeContext ctx(c.runtime());
  for (auto& [name, value] : fields.items()) {
    const engine::FieldInfo* f = info->field(name);
    if (!f) {
      ADD_FAILURE() << info->name << " has no field '" << name << "'";
      continue;
    }
    f->load(c, value, ctx);
  }
}

}  // namespace harness
