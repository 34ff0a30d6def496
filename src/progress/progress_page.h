#pragma once
// What the grown-ups' progress page does, apart from how a platform draws it:
// which child it shows (by animal), the figures and their picture, a level
// fixed or freed per family, "start over" for the child shown, and saving the
// figures as PNG and CSV. The child who plays now keeps using the runtime's
// store (given by `playing`), so nothing the page changes is lost to a later
// write of the game; the others' stores are opened while they are shown.
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/assets.h"
#include "progress/progress_export.h"
#include "progress/progress_figures.h"

namespace engine {
class Preferences;
}
namespace platform {
class Children;
}

namespace progress {

class ProgressPage {
 public:
  using Clock = std::function<std::time_t()>;
  ProgressPage(platform::Children& children, std::function<engine::Preferences&()> playing,
               std::filesystem::path exportFolder, Clock clock = {});
  ~ProgressPage();

  // Shows child 1 to 4 (a number outside is refused); the playing child at first.
  bool show(int child);
  int shown() const { return child_; }
  const Figures& figures() const { return figures_; }
  const std::shared_ptr<engine::Texture>& picture() const { return picture_; }

  // The next level of a family for the shown child, going round "as played",
  // 1, 2, ... top: a fixed level holds whatever the child plays.
  void cycleFixedLevel(std::size_t family);
  // The shown child's progress goes (not the paintings, nor the name).
  void startOver();
  // Names the shown child (an empty name clears it); false when the name
  // breaks the rules, and nothing changes.
  bool rename(std::string_view typed);
  // "Mia, the cat" or "the cat", for the child shown.
  std::string title() const;
  // Saves the shown child's figures into the export folder.
  Exported save() const;

  const platform::Children& children() const { return children_; }
  const std::filesystem::path& exportFolder() const { return exportFolder_; }
  void setExportFolder(std::filesystem::path folder) { exportFolder_ = std::move(folder); }

 private:
  engine::Preferences& store();
  void refresh();
  std::time_t today() const;

  platform::Children& children_;
  std::function<engine::Preferences&()> playing_;
  std::filesystem::path exportFolder_;
  Clock clock_;
  int child_ = 1;
  std::unique_ptr<engine::Preferences> other_;
  Figures figures_;
  std::shared_ptr<engine::Texture> picture_;
};

}  // namespace progress
