#include "platform/children.h"

#include <algorithm>
#include <array>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
constexpr const char* kIndexFile = "children.json";
constexpr const char* kFolder = "children";
constexpr const char* kCurrentKey = "current";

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
}  // namespace

std::span<const ChildAnimal> childAnimals() { return kAnimals; }
std::span<const char* const> Children::childFiles() { return kChildFiles; }

Children::Children(fs::path dataFolder)
    : root_(std::move(dataFolder)), index_((moveSingleChild(), root_ / kIndexFile)) {
  if (!index_.hasKey(kCurrentKey)) index_.setInt(kCurrentKey, 1);
  std::error_code ec;
  fs::create_directories(currentFolder(), ec);
  if (ec) engine::log("Children: the folder " + currentFolder().string() + " cannot be made: " + ec.message());
}

// Runs before the index is opened: no index means the single-child layout (or
// a start that was cut short while moving it).
void Children::moveSingleChild() {
  if (present(root_ / kIndexFile)) return;
  const fs::path first = root_ / kFolder / "1";
  std::error_code ec;
  fs::create_directories(first, ec);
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
  std::error_code ec;
  fs::create_directories(folder(child), ec);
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
