#include "cli/object_path.h"

#include <charconv>
#include <vector>

#include "engine/runtime.h"
#include "engine/scene_object.h"

namespace cli {

namespace {

struct Segment {
  std::string name;
  int index = 0;
  bool indexed = false;
  bool valid = true;
};

Segment parseSegment(const std::string& text) {
  Segment s;
  auto open = text.find('[');
  if (open == std::string::npos || text.back() != ']') {
    s.name = text;
    s.valid = !text.empty();
    return s;
  }
  s.name = text.substr(0, open);
  const char* first = text.data() + open + 1;
  const char* last = text.data() + text.size() - 1;
  auto [end, ec] = std::from_chars(first, last, s.index);
  s.indexed = true;
  s.valid = !s.name.empty() && ec == std::errc() && end == last && s.index >= 0;
  return s;
}

std::vector<std::string> split(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    auto at = path.find('/', from);
    parts.push_back(path.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

// The index-th live object named `name` among `candidates`, and how many there are.
engine::SceneObject* pick(const std::vector<engine::SceneObject*>& candidates, const Segment& s, int& count) {
  engine::SceneObject* found = nullptr;
  count = 0;
  for (auto* o : candidates) {
    if (o->destroyed() || o->name() != s.name) continue;
    if (count == s.index) found = o;
    ++count;
  }
  return found;
}

std::string missing(const Segment& s, int count, const std::string& where) {
  if (count == 0) return "no object named '" + s.name + "' " + where;
  return "only " + std::to_string(count) + " object" + (count == 1 ? "" : "s") + " named '" + s.name + "' " + where +
         " (indices from 0)";
}

}  // namespace

FoundObject findObject(engine::Runtime& runtime, const std::string& path) {
  std::vector<std::string> parts = split(path);
  std::vector<Segment> segments;
  for (auto& p : parts) {
    segments.push_back(parseSegment(p));
    if (!segments.back().valid) return {nullptr, "'" + p + "' is not a name or Name[index]"};
  }
  int count = 0;
  engine::SceneObject* current = pick(runtime.rootObjects(), segments[0], count);
  if (!current && segments.size() == 1 && !segments[0].indexed) current = runtime.find(segments[0].name);
  if (!current) return {nullptr, missing(segments[0], count, "at the root of the scene")};
  for (std::size_t i = 1; i < segments.size(); ++i) {
    engine::SceneObject* parent = current;
    current = pick(parent->children(), segments[i], count);
    if (!current) return {nullptr, missing(segments[i], count, "under '" + parent->path() + "'")};
  }
  return {current, {}};
}

}  // namespace cli
