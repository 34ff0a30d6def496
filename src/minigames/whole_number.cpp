/*
 * Turns a whole string into an int, writing the caller's value only on success.
 */
#include "minigames/whole_number.h"

#include <charconv>

namespace minigames {

bool parseWholeNumber(const std::string& text, int& value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first == last) return false;
  int parsed = 0;
  auto [end, ec] = std::from_chars(first, last, parsed);
  // "12a" stops at 'a', and a number too large for int sets ec.
  if (ec != std::errc() || end != last) return false;
  value = parsed;
  return true;
}

}  // namespace minigames
