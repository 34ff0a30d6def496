#include "engine/core/log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
std::map<int, LogSink>& sinks() {
  static std::map<int, LogSink> s;
  return s;
}
int nextId = 1;
}  // namespace

void log(std::string_view line) {
  if (sinks().empty()) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    return;
  }
  // A sink may remove itself while logging, so walk a copy.
  auto copy = sinks();
  for (auto& [id, sink] : copy) sink(line);
}

int addLogSink(LogSink sink) {
  int id = nextId++;
  sinks().emplace(id, std::move(sink));
  return id;
}

void removeLogSink(int id) { sinks().erase(id); }

}  // namespace engine
