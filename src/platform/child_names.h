#pragma once
// The names a grown-up may give the children, behind the gate. A child is
// still chosen by animal; a name is only what a grown-up reads about them.
// A name is at most kMostNameLetters characters of A-Z, a-z, space, hyphen
// and apostrophe, and begins with a letter (so a saved table never reads it
// as a spreadsheet formula) and does not end with a space.
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kMostNameLetters = 12;

// A character a name may hold.
bool isNameCharacter(char c);
bool isNameLetter(char c);
// Why `name` is not a name, or empty when it is one (the empty name is none).
std::string nameFault(std::string_view name);
// What a grown-up typed, as it is kept: spaces at either end go.
std::string tidyName(std::string_view typed);
// What a grown-up reads about a child: "Mia, the cat", or "the cat" unnamed.
std::string childTitle(std::string_view name, std::string_view animalWord);

}  // namespace platform
