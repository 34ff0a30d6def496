#include "platform/children.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "platform/child_names.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
constexpr const char* kIndexFile = "children.json";
constexpr const char* kFolder = "children";
constexpr const char* kCurrentKey = "current";

std::string namePrefix(int child) { return "name." + std::to_string(child) + "."; }

// The name kept under `prefix` in `store`, or why it is no name: the keys
// number its characters from 0 without a gap, each value one character.
std::string nameIn(const engine::Preferences& store, const std::string& prefix, std::string& fault) {
  fault.clear();
  std::size_t keys = 0;
  for (auto it = store.values().lower_bound(prefix); it != store.values().end() && it->first.starts_with(prefix); ++it)
    ++keys;
  std::string name;
  // Bounded by the keys there are: a file cannot make this loop long.
  while (name.size() < keys && store.hasKey(prefix + std::to_string(name.size()))) {
    const int code = store.getInt(prefix + std::to_string(name.size()));
    if (code < 1 || code > 126) break;
    name += static_cast<char>(code);
  }
  if (name.size() != keys) {
    fault = "its characters are not numbered from 0 without a gap, one character each";
    return {};
  }
  fault = nameFault(name);
  return fault.empty() ? name : std::string();
}

constexpr std::array<ChildAnimal, kMostChildren> kAnimals{{
    {"animal_cat", "cat"},
    {"animal_dog", "dog"},
    {"animal_lion", "lion"},
    {"animal_frog", "frog"},
}};

constexpr std::array<const char*, 3> kChildFiles{"preferences.json", "save.txt", "paintings"};
constexpr std::array<const char*, 2> kProgressFiles{"preferences.json", "save.txt"};
constexpr const char* kSharedHistory = "analytics.jsonl";

bool present(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// A child's files are written only inside the data folder: a link planted as
// the children's folder or as one child's (or a file in their place) would
// send saves anywhere and let a start over delete files there. It is renamed
// aside, never followed nor deleted, and a folder of our own takes its place.
void ownFolder(const fs::path& folder) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(folder, ec);
  if (fs::exists(status) && !fs::is_directory(status)) {
    fs::path aside = folder;
    aside += ".aside";
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) {
      aside = folder;
      aside += ".aside" + std::to_string(n);
    }
    fs::rename(folder, aside, ec);
    engine::log("Children: " + folder.string() + (fs::is_symlink(status) ? " is a link, which is never followed" : " is not a folder") +
                (ec ? "; it cannot be set aside: " + ec.message() : "; it is set aside as " + aside.filename().string()));
  }
  fs::create_directories(folder, ec);
}

// The folder of a child, made ours first (the children's folder, then the child's).
void ownChildFolder(const fs::path& childrenFolder, const fs::path& child) {
  ownFolder(childrenFolder);
  ownFolder(child);
}
}  // namespace

std::span<const ChildAnimal> childAnimals() { return kAnimals; }
std::span<const char* const> Children::childFiles() { return kChildFiles; }

Children::Children(fs::path dataFolder)
    : root_(std::move(dataFolder)),
      // A value a hand edit broke goes alone: who plays and the other names stay.
      index_((moveSingleChild(), root_ / kIndexFile), engine::BadValue::IsRefusedAlone) {
  if (!index_.hasKey(kCurrentKey)) index_.setInt(kCurrentKey, 1);
  readNames();
  ownChildFolder(root_ / kFolder, currentFolder());
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(currentFolder(), ec)))
    engine::log("Children: the folder " + currentFolder().string() + " cannot be made");
}

// Runs before the index is opened: no index means the single-child layout (or
// a start that was cut short while moving it).
void Children::moveSingleChild() {
  if (present(root_ / kIndexFile)) return;
  const fs::path first = root_ / kFolder / "1";
  std::error_code ec;
  ownChildFolder(root_ / kFolder, first);
  for (const char* name : kChildFiles) {
    const fs::path from = root_ / name, to = first / name;
    if (!present(from) || present(to)) continue;
    fs::rename(from, to, ec);
    if (ec)
      engine::log(std::string("Children: ") + name + " cannot be moved to the first child: " + ec.message());
    else
      engine::log(std::string("Children: ") + name + " is now the first child's");
  }
}

void Children::readNames() {
  for (int child = 1; child <= kMostChildren; ++child) {
    std::string fault;
    names_[static_cast<std::size_t>(child - 1)] = nameIn(index_, namePrefix(child), fault);
    if (!fault.empty())
      engine::log("Children: the name kept for child " + std::to_string(child) + " in " + kIndexFile + " is ignored: " + fault);
  }
}

const std::string& Children::name(int child) const {
  return names_[static_cast<std::size_t>(std::clamp(child, 1, kMostChildren) - 1)];
}

bool Children::rename(int child, std::string_view typed) {
  if (child < 1 || child > kMostChildren) return false;
  const std::string name = tidyName(typed);
  if (!nameFault(name).empty()) return false;
  // The old name's keys go and the new one's come in the same write.
  std::map<std::string, std::optional<std::int32_t>> change;
  const std::string prefix = namePrefix(child);
  for (auto it = index_.values().lower_bound(prefix); it != index_.values().end() && it->first.starts_with(prefix); ++it)
    change[it->first] = std::nullopt;
  for (std::size_t i = 0; i < name.size(); ++i) change[prefix + std::to_string(i)] = static_cast<unsigned char>(name[i]);
  index_.setMany(change);
  names_[static_cast<std::size_t>(child - 1)] = name;
  // The log says that, not what: a name is the family's, not the log's.
  engine::log("Children: child " + std::to_string(child) +
              (name.empty() ? " has no name now" : " is named (" + std::to_string(name.size()) + " characters)"));
  return true;
}

std::string Children::title(int child) const { return childTitle(name(child), animal(child).word); }

int Children::current() const { return std::clamp(index_.getInt(kCurrentKey, 1), 1, kMostChildren); }

const ChildAnimal& Children::animal(int child) const {
  return kAnimals[static_cast<std::size_t>(std::clamp(child, 1, kMostChildren) - 1)];
}

fs::path Children::folder(int child) const {
  return root_ / kFolder / std::to_string(std::clamp(child, 1, kMostChildren));
}

bool Children::choose(int child) {
  if (child < 1 || child > kMostChildren) return false;
  index_.setInt(kCurrentKey, child);
  ownChildFolder(root_ / kFolder, folder(child));
  return true;
}

bool Children::played(int child) const {
  if (child < 1 || child > kMostChildren) return false;
  std::error_code ec;
  return fs::exists(folder(child), ec) && !fs::is_empty(folder(child), ec);
}

void Children::startOver(int child) {
  if (child < 1 || child > kMostChildren) return;
  std::error_code ec;
  for (const char* name : kProgressFiles) fs::remove(folder(child) / name, ec);
  engine::log("Children: child " + std::to_string(child) + " starts over");
}

void Children::startOverAll() {
  for (int child = 1; child <= kMostChildren; ++child) startOver(child);
  std::error_code ec;
  fs::remove(root_ / kSharedHistory, ec);
}

}  // namespace platform
