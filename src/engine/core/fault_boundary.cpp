#include "engine/core/fault_boundary.h"

#include <typeindex>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
// A class made in code without registration still gets a readable name.
std::string className(const Component& c) {
  return c.classInfo() ? c.className() : readableTypeName(typeid(c));
}
}  // namespace

std::string describe(const Component& component) {
  return className(component) + " on '" + component.object().path() + "'";
}

void FaultBoundary::report(const Component* who, const std::string& where, const std::string& what) noexcept {
  ++reported_;
  try {
    std::string line = where + ": " + what;
    if (who) line = describe(*who) + ": " + line;
    log(line);
  } catch (...) {
  }
}

}  // namespace engine
