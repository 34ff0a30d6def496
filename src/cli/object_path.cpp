#include "cli/object_path.h"

#include <charconv>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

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

// The object under `candidates` that the segments from `at` on name. A
// segment without an index tries every object of its name, as the
// runtime's find does; the first miss of the deepest part makes the message.
struct Miss {
  std::string text;
  std::size_t depth = 0;
};

engine::SceneObject* descend(const std::vector<engine::SceneObject*>& candidates, const std::vector<Segment>& segments,
                             std::size_t at, const std::string& where, Miss& miss) {
  const Segment& s = segments[at];
  int count = 0;
  std::vector<engine::SceneObject*> tries;
  if (s.indexed) {
    if (auto* o = pick(candidates, s, count)) tries.push_back(o);
  } else {
    for (auto* o : candidates)
      if (!o->destroyed() && o->name() == s.name) tries.push_back(o), ++count;
  }
  if (tries.empty()) {
    if (miss.text.empty() || at > miss.depth) miss = {missing(s, count, where), at};
    return nullptr;
  }
  if (at + 1 == segments.size()) return tries.front();
  for (auto* o : tries)
    if (auto* found = descend(o->children(), segments, at + 1, "under '" + o->path() + "'", miss)) return found;
  return nullptr;
}

}  // namespace

FoundObject findObject(engine::Runtime& runtime, const std::string& path) {
  std::vector<Segment> segments;
  for (auto& p : split(path)) {
    segments.push_back(parseSegment(p));
    if (!segments.back().valid) return {nullptr, "'" + p + "' is not a name or Name[index]"};
  }
  // One plain name: any object of that name, the first created, as ever.
  if (segments.size() == 1 && !segments[0].indexed) {
    if (auto* o = runtime.find(segments[0].name)) return {o, {}};
    return {nullptr, "no object named '" + segments[0].name + "' in the scene"};
  }
  Miss miss;
  engine::SceneObject* found = descend(runtime.rootObjects(), segments, 0, "at the root of the scene", miss);
  if (!found) return {nullptr, miss.text};
  return {found, {}};
}

}  // namespace cli
