#pragma once
// Entries of scene-configured lists. The games index their lists with
// counters and slot numbers that the scene data has to match; these keep a
// mismatch from reading past the end.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/ref.h"

namespace playhouse {

// The live entry at i, or nullptr when i lies outside the list or the entry is empty.
template <class T>
T* entryOrNull(const std::vector<engine::Ref<T>>& list, int i) {
  if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(i)].tryGet();
}

// The live entry at i, or nullptr after a log line naming the list (`what`).
template <class T>
T* entryOrLog(const std::vector<engine::Ref<T>>& list, int i, const std::string& what) {
  if (T* t = entryOrNull(list, i)) return t;
  if (i < 0 || i >= static_cast<int>(list.size()))
    engine::log(what + ": no entry " + std::to_string(i) + " (the list holds " + std::to_string(list.size()) +
                "); skipped");
  else
    engine::log(what + ": entry " + std::to_string(i) + " is empty; skipped");
  return nullptr;
}

// The live entry at i; throws (ending the calling handler with one log line)
// when i lies outside the list or the entry is empty. `what` names the list.
template <class T>
T& entryAt(const std::vector<engine::Ref<T>>& list, int i, const std::string& what) {
  if (i < 0 || i >= static_cast<int>(list.size()))
    throw std::out_of_range(what + ": no entry " + std::to_string(i) + " (the list holds " +
                            std::to_string(list.size()) + ")");
  const auto& ref = list[static_cast<std::size_t>(i)];
  if (!ref) throw engine::MissingReference(what + ": entry " + std::to_string(i) + " is empty");
  return *ref.get();
}

}  // namespace playhouse
