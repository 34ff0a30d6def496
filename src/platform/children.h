#pragma once
// The children who play on this device: up to four, each known by an animal
// picture (nothing for a child to type; a grown-up may give each a name
// behind the gate), each with a folder of its own in the
// data folder for everything that is the child's: preferences (visit counts,
// levels, stars, play time), the room's arrangement and the paintings. What
// is the grown-ups' (settings, the log, the activity history) stays shared
// at the top of the data folder.
//
//   <data>/children.json       which child plays now and the names the
//                              grown-ups gave (a preference store: a name
//                              is kept as "name.<n>.<i>", the code of its
//                              i-th character, all written in one go)
//   <data>/children/<n>/       child n's files, n from 1 to 4
//
// A data folder of the earlier single-child layout opens as child 1 with
// everything kept: its files are moved into children/1 one rename at a time,
// and the index is written last, so a start interrupted halfway finishes the
// move on the next start.
#include <filesystem>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/storage/preferences.h"

namespace platform {

inline constexpr int kMostChildren = 4;

struct ChildAnimal {
  std::string_view sprite;  // the picture a child taps
  std::string_view word;    // what a grown-up reads
};

// The four animals, child 1 first.
std::span<const ChildAnimal> childAnimals();

class Children {
 public:
  // Opens the children of `dataFolder`, moving a single child's files into
  // child 1 first when the folder holds them.
  explicit Children(std::filesystem::path dataFolder);

  // 1 to kMostChildren.
  int current() const;
  const ChildAnimal& animal(int child) const;
  std::filesystem::path folder(int child) const;
  std::filesystem::path currentFolder() const { return folder(current()); }
  // Remembers `child` as the one playing; a number outside 1..4 is refused.
  bool choose(int child);
  // True when the child has played (its folder holds anything).
  bool played(int child) const;

  // The name a grown-up gave `child`, empty when none. A kept name that
  // breaks the rules (a file edited by hand) reads as none, said once in the
  // log when the children are opened.
  const std::string& name(int child) const;
  // Gives `child` the name `typed` (spaces at either end dropped); an empty
  // one clears it. False, with nothing changed, for a name that breaks the
  // rules or a child outside 1..4.
  bool rename(int child, std::string_view typed);
  // What a grown-up reads about the child: "Mia, the cat", or "the cat".
  std::string title(int child) const;

  // One child's progress goes (counts, levels, stars, play time, the room's
  // arrangement); the name, the paintings, the other children and the shared
  // files stay.
  // The store of a child who plays now is the caller's to empty too: the
  // runtime holds it in memory.
  void startOver(int child);
  // Every child's progress, and the shared history of what was opened.
  void startOverAll();

  // The files of the single-child layout that are the child's.
  static std::span<const char* const> childFiles();

 private:
  void moveSingleChild();
  void readNames();

  std::filesystem::path root_;
  engine::Preferences index_;
  std::array<std::string, kMostChildren> names_;
};

}  // namespace platform
