/*
 * Checks, tidies and words children's names, comparing plain ASCII ranges so that the locale has
 * no say. nameFault accepts the empty name and reports the first broken rule; it strips nothing,
 * so typed text goes through tidyName first.
 */
#include "platform/child_names.h"

namespace platform {

bool isNameLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isNameCharacter(char c) { return isNameLetter(c) || c == ' ' || c == '-' || c == '\''; }

std::string nameFault(std::string_view name) {
  if (name.empty()) return {};
  if (name.size() > kMostNameLetters)
    return "it is longer than " + std::to_string(kMostNameLetters) + " characters";
  for (char c : name)
    if (!isNameCharacter(c)) return "it holds a character other than letters, space, hyphen and apostrophe";
  if (!isNameLetter(name.front())) return "it does not begin with a letter";
  if (name.back() == ' ') return "it ends with a space";
  return {};
}

std::string tidyName(std::string_view typed) {
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // With two spaces before "Mia" and one after, first is 2 and the last letter is at 4, so 3
  // characters are kept.
  return std::string(typed.substr(first, typed.find_last_not_of(' ') - first + 1));
}

std::string childTitle(std::string_view name, std::string_view animalWord) {
  const std::string the = "the " + std::string(animalWord);
  return name.empty() ? the : std::string(name) + ", " + the;
}

}  // namespace platform
