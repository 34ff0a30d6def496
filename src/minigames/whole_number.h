#pragma once
// Reading game data: numbers from object names (keys, letters and cars are
// named by their number, "0", "17", ...) and entries of sprite lists.
#include <memory>
#include <string>
#include <vector>

namespace minigames {

// True and the value when the whole of `text` is a decimal integer (an
// optional '-' and digits only): "1a", " 3", "+2" and "" are not numbers.
bool parseWholeNumber(const std::string& text, int& value);

// Entry i of a scene-configured list, or nullptr when i lies outside it.
template <class T>
const std::shared_ptr<T>* listEntry(const std::vector<std::shared_ptr<T>>& list, int i) {
  if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(i)];
}

}  // namespace minigames
