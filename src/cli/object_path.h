#pragma once
// Objects of a running scene by path, as replay scripts name them: names
// from a root separated by '/', and "Name[i]" for the i-th (from 0) of
// several same-named siblings (or roots). A single name without an index
// finds an object anywhere, as the runtime's own find does.
#include <string>

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace cli {

struct FoundObject {
  engine::SceneObject* object = nullptr;
  std::string problem;  // when nothing was found: which part of the path failed
};

FoundObject findObject(engine::Runtime& runtime, const std::string& path);

}  // namespace cli
