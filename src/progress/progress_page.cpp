/*
 * Keeps the figures and the picture of one shown child in step with that child's store. Its own
 * changes of child, name or store end in refresh, which reads the figures again and draws a new
 * picture; store decides which preference object is used.
 */
#include "progress/progress_page.h"

#include "engine/storage/preferences.h"
#include "levels/level_track.h"
#include "platform/children.h"
#include "progress/progress_picture.h"

namespace progress {

ProgressPage::ProgressPage(platform::Children& children, std::function<engine::Preferences&()> playing,
                           std::filesystem::path exportFolder, Clock clock)
    : children_(children), playing_(std::move(playing)), exportFolder_(std::move(exportFolder)), clock_(std::move(clock)) {
  // show runs inside the constructor and calls `playing`, so that function must already work when
  // the page is built.
  show(children_.current());
}

ProgressPage::~ProgressPage() = default;

std::time_t ProgressPage::today() const { return clock_ ? clock_() : std::time(nullptr); }

engine::Preferences& ProgressPage::store() {
  // The playing child's store is borrowed from the caller instead of opening a second object on
  // the same file.
  if (child_ == children_.current()) return playing_();
  return *other_;
}

bool ProgressPage::show(int child) {
  if (child < 1 || child > platform::kMostChildren) return false;
  child_ = child;
  other_.reset();
  if (child != children_.current())
    other_ = std::make_unique<engine::Preferences>(children_.folder(child) / "preferences.json");
  refresh();
  return true;
}

void ProgressPage::refresh() {
  figures_ = figuresOf(store(), today());
  picture_ = std::make_shared<engine::Texture>(pictureOf(figures_, children_.title(child_)));
}

void ProgressPage::cycleFixedLevel(std::size_t family) {
  if (family >= levels::ladders().size()) return;
  const levels::Ladder& ladder = levels::ladders()[family];
  levels::LevelTrack track(store(), ladder);
  const int next = track.fixedLevel() + 1;
  // Past the top it returns to 0, which means not held: with a top of 3 the steps run 1, 2, 3, 0.
  track.fix(next > ladder.top() ? 0 : next);
  refresh();
}

void ProgressPage::startOver() {
  // The store first: the file goes next, and nothing may write the old values back.
  store().deleteAll();
  children_.startOver(child_);
  if (other_) other_ = std::make_unique<engine::Preferences>(children_.folder(child_) / "preferences.json");
  refresh();
}

bool ProgressPage::rename(std::string_view typed) {
  if (!children_.rename(child_, typed)) return false;
  refresh();
  return true;
}

std::string ProgressPage::title() const { return children_.title(child_); }

Exported ProgressPage::save() const {
  return exportProgress(exportFolder_, children_.animal(child_).word, figures_, today(), children_.name(child_));
}

}  // namespace progress
