#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include "harness/killed_child.h"
#include "playhouse/room/new_save.h"
#include "playhouse_fixture.h"

namespace playhouse {
namespace {

namespace fs = std::filesystem;

constexpr int kObjects = 500;

std::string childPath() {
  if (const char* path = std::getenv("PLAYNEST_SAVE_CHILD")) return path;
#ifdef SAVE_CHILD_PATH
  return SAVE_CHILD_PATH;
#else
  return {};
#endif
}


// Names and sizes of the files in the folder.
std::map<std::string, std::uintmax_t> folderState(const fs::path& folder) {
  std::map<std::string, std::uintmax_t> out;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code sizeError;
    out[it->path().filename().string()] = it->file_size(sizeError);
  }
  return out;
}

// Waits for `progress` completed saves, then for the next save to touch the
// folder, and kills the child `polls` looks at the folder later, so the kills
// spread over every step of a save.
harness::KilledChild runAndKill(const std::string& child, const fs::path& folder, int progress, int polls) {
  return harness::runAndKill({child, folder.string(), std::to_string(kObjects)}, progress, [&] {
    const auto settled = folderState(folder);
    for (int spin = 0; spin < 1000000 && folderState(folder) == settled; ++spin) {
    }
    for (int i = 0; i < polls; ++i) folderState(folder);
  });
}

// The save the room was last arranged for, or -1 when the objects do not
// hold one whole save (object i at (v, -v, i)).
int savedRound(const std::vector<engine::Ref<engine::SceneObject>>& items) {
  int v = static_cast<int>(items[0]->transform().localPosition().x);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i]->transform().localPosition() !=
        engine::Vec3{static_cast<float>(v), static_cast<float>(-v), static_cast<float>(i)})
      return -1;
  return v;
}

TEST(SaveCrash, AKilledSaveLeavesThePreviousOrTheNewArrangementNeverABrokenOne) {
  std::string child = childPath();
  ASSERT_FALSE(child.empty()) << "set SAVE_CHILD_PATH at build time or PLAYNEST_SAVE_CHILD to playhouse_save_child";
  ASSERT_EQ(::access(child.c_str(), X_OK), 0) << "cannot run " << child;
  fs::path root = harness::makeTempFolder("playnest-save-crash");

  for (int trial = 0; trial < 60; ++trial) {
    fs::path folder = root / ("trial-" + std::to_string(trial));
    int progress = 1 + trial % 3;
    int polls = (trial * 7) % 40;

    harness::KilledChild killed = runAndKill(child, folder, progress, polls);

    ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL)
        << "trial " << trial << ": the child ended by itself, status " << killed.status;
    ASSERT_GE(killed.acknowledged, progress) << "trial " << trial;
    harness::HarnessConfig config;
    config.dataFolder = folder;
    harness::Harness h(config);
    auto& saver = h->createObject("Saver").addComponent<NewSave>();
    for (int i = 0; i < kObjects; ++i) {
      auto& o = h->createObject("Item" + std::to_string(i));
      o.transform().setLocalPosition({-1, -1, -1});
      saver.Transforms.emplace_back(&o);
    }

    saver.Load();

    EXPECT_TRUE(h.logs().empty()) << "trial " << trial << ": " << h.logs().front();
    int round = savedRound(saver.Transforms);
    EXPECT_TRUE(round == killed.acknowledged || round == killed.acknowledged + 1)
        << "trial " << trial << " after " << killed.acknowledged << " completed saves: the room holds round "
        << round << " (-1: not one whole save)";
    fs::remove_all(folder);
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace playhouse
