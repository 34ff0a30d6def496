#pragma once
// The children who play on this device: up to four, each known by an animal
// picture (no names, nothing to type), each with a folder of its own in the
// data folder for everything that is the child's: preferences (visit counts,
// levels, stars, play time), the room's arrangement and the paintings. What
// is the grown-ups' (settings, the log, the activity history) stays shared
// at the top of the data folder.
//
//   <data>/children.json       which child plays now (a preference store)
//   <data>/children/<n>/       child n's files, n from 1 to 4
//
// A data folder of the earlier single-child layout opens as child 1 with
// everything kept: its files are moved into children/1 one rename at a time,
// and the index is written last, so a start interrupted halfway finishes the
// move on the next start.
#include <filesystem>
#include <span>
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

  // One child's progress goes (counts, levels, stars, play time, the room's
  // arrangement); the paintings, the other children and the shared files stay.
  // The store of a child who plays now is the caller's to empty too: the
  // runtime holds it in memory.
  void startOver(int child);
  // Every child's progress, and the shared history of what was opened.
  void startOverAll();

  // The files of the single-child layout that are the child's.
  static std::span<const char* const> childFiles();

 private:
  void moveSingleChild();

  std::filesystem::path root_;
  engine::Preferences index_;
};

}  // namespace platform
