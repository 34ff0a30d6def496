#pragma once
// The grown-ups' progress page, behind the gate: one child's progress picture
// with the four animals to choose whose, a control on each level row that
// fixes that family's level (or lets the child's play move it again), the
// folder to save into, "Save" (PNG and CSV there), "Start over" for the
// child shown (a second tap confirms) and "Name", which opens the letter
// keyboard for the child shown. Laid out in the settings panel's place.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/storage/assets.h"
#include "platform/painter.h"
#include "progress/progress_page.h"
#include "progress/progress_picture.h"
#include "screens/letter_keyboard.h"

namespace screens {

class ProgressScreen {
 public:
  // `folders`: where the grown-up may save, the default first.
  ProgressScreen(std::unique_ptr<progress::ProgressPage> page, std::vector<std::filesystem::path> folders);

  void layOut(engine::Rect panel, float scale);
  // The animals are drawn from `assets` (their names where a picture is missing).
  void draw(platform::Painter& p, engine::Assets& assets) const;
  // A tap from `from` to `to`; true when it closes the page.
  bool tap(engine::Vec2 from, engine::Vec2 to);

  const progress::ProgressPage& page() const { return *page_; }
  const std::string& status() const { return status_; }

  // Where each control lies, for drawing and taps.
  engine::Rect childButton(int child) const;
  // `families` is how many the list shows (the ladders' count by default).
  engine::Rect levelButton(std::size_t family, std::size_t families = 0) const;
  engine::Rect folderButton() const { return folder_; }
  engine::Rect saveButton() const { return save_; }
  engine::Rect startOverButton() const { return startOver_; }
  engine::Rect doneButton() const { return done_; }
  engine::Rect nameButton() const { return name_; }
  engine::Rect pictureArea() const { return picture_; }
  // The whole row of a family's level in the list, for taps.
  engine::Rect levelRow(std::size_t family, std::size_t families = 0) const;
  // The letter keyboard while a name is typed, else nullptr.
  const LetterKeyboard* keyboard() const { return keyboard_ ? &*keyboard_ : nullptr; }

 private:
  std::string levelText(std::size_t family) const;
  engine::Rect onScreen(const progress::PictureRect& r) const;
  void tapKeyboard(engine::Vec2 from, engine::Vec2 to);

  std::unique_ptr<progress::ProgressPage> page_;
  std::vector<std::filesystem::path> folders_;
  std::size_t folder = 0;
  float scale_ = 1;
  engine::Rect panel_, picture_, folder_, save_, startOver_, done_, name_;
  std::optional<LetterKeyboard> keyboard_;
  bool confirming_ = false;
  std::string status_;
};

}  // namespace screens
