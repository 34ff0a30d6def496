/*
 * Draws the grown-ups' progress page and turns taps into calls on page_, which holds the chosen
 * child, the figures and the picture. layOut has to run before draw or tap, since both read the
 * rectangles and scale it stores; the child and level rectangles are worked out from these on
 * demand, so what is drawn and what is tapped agree. While keyboard_ holds a value it lies over
 * the page and receives the taps. The outcome of an action goes into status_, which the next draw
 * shows.
 */
#include "screens/progress_screen.h"

#include <algorithm>

#include "levels/ladders.h"
#include "platform/child_names.h"
#include "platform/children.h"
#include "progress/progress_picture.h"
#include "screens/palette.h"
#include "screens/panel_controls.h"

namespace screens {

namespace {
using engine::Rect;
using engine::TextAlignment;
using namespace palette;

constexpr engine::Color kPaper{1, 0.97f, 0.93f, 1};

// Turns the sprite's pixel rectangle into fractions of its texture: x 64 and width 64 in a texture
// 256 wide give 0.25 to 0.5. An empty texture returns early, before the division by zero. The
// caller must have checked sprite.texture.
platform::Uv uvOf(const engine::Sprite& sprite) {
  const float w = static_cast<float>(sprite.texture->width()), h = static_cast<float>(sprite.texture->height());
  if (w <= 0 || h <= 0) return {};
  return {sprite.rect.x / w, sprite.rect.y / h, (sprite.rect.x + sprite.rect.width) / w, (sprite.rect.y + sprite.rect.height) / h};
}
}  // namespace

ProgressScreen::ProgressScreen(std::unique_ptr<progress::ProgressPage> page, std::vector<std::filesystem::path> folders)
    : page_(std::move(page)), folders_(std::move(folders)) {
  // Keeps the page in step with the index `folder`, which starts at 0, so a Save before any tap on
  // the folder button goes where the label says.
  if (!folders_.empty()) page_->setExportFolder(folders_.front());
}

// The picture as large as the panel allows above the row of controls and the status line.
void ProgressScreen::layOut(Rect panel, float s) {
  panel_ = panel;
  scale_ = s;
  const float aspect = static_cast<float>(progress::kPictureWidth) / progress::kPictureHeight;
  // The tighter of height and width decides. At scale 1 the 120 left over is 10 above the picture
  // and 110 below: controls from 14 to 76, the status line from 80 to 106.
  const float ph = std::min(panel.height - 120 * s, (panel.width - 20 * s) / aspect), pw = ph * aspect;
  picture_ = {panel.x + (panel.width - pw) / 2, panel.y + panel.height - 10 * s - ph, pw, ph};
  const float row = panel.y + 14 * s, h = 62 * s;
  folder_ = {panel.x + 300 * s, row, 200 * s, h};
  save_ = {panel.x + 510 * s, row, 110 * s, h};
  startOver_ = {panel.x + 630 * s, row, 140 * s, h};
  done_ = {panel.x + panel.width - 120 * s, row, 110 * s, h};
  // Beside the picture's heading, which reads the name.
  name_ = {panel.x + 10 * s, picture_.y + picture_.height - h, std::max(picture_.x - panel.x - 20 * s, 80 * s), h};
  if (keyboard_) keyboard_->layOut({panel.x + panel.width / 2, panel.y + panel.height / 2}, s);
}

// Children count from 1: at scale 1 child 1 starts 10 from the panel's left edge and child 4 at
// 220, ending at 282, short of the folder button at 300.
Rect ProgressScreen::childButton(int child) const {
  const float s = scale_;
  return {panel_.x + (10 + 70 * static_cast<float>(child - 1)) * s, panel_.y + 14 * s, 62 * s, 62 * s};
}

// Picture rectangles are measured down from the top, screen ones up from the bottom, so y flips.
// With k 0.5 and a picture 400 high at y 110, top 100 and height 40 give 110 + 400 - 70 = 440. One
// factor serves both directions because layOut keeps the aspect.
Rect ProgressScreen::onScreen(const progress::PictureRect& r) const {
  const float k = picture_.width / progress::kPictureWidth;
  return {picture_.x + static_cast<float>(r.x) * k, picture_.y + picture_.height - static_cast<float>(r.top + r.height) * k,
          static_cast<float>(r.width) * k, static_cast<float>(r.height) * k};
}

// The control sits on the picture, where the level row leaves room for it.
Rect ProgressScreen::levelButton(std::size_t family, std::size_t families) const {
  // Zero stands for the page's own count. A family past the last row that fits gets an empty
  // rectangle, which button does not draw and tappedOn does not accept.
  if (families == 0) families = page_->figures().levels.size();
  return family < std::min(families, progress::kMostLevelRows) ? onScreen(progress::levelControlIn(family, families)) : Rect{};
}

Rect ProgressScreen::levelRow(std::size_t family, std::size_t families) const {
  if (families == 0) families = page_->figures().levels.size();
  return family < std::min(families, progress::kMostLevelRows) ? onScreen(progress::levelRowIn(family, families)) : Rect{};
}

std::string ProgressScreen::levelText(std::size_t family) const {
  const progress::Level& l = page_->figures().levels.at(family);
  return l.fixed ? "held at " + std::to_string(l.level) : "as played";
}

void ProgressScreen::draw(platform::Painter& p, engine::Assets& assets) const {
  const float s = scale_;
  p.rect(panel_, kCream);
  p.rect(picture_, kPaper);
  p.picture(platform::cornersOf(picture_), page_->picture(), {}, {1, 1, 1, 1});
  for (std::size_t f = 0; f < page_->figures().levels.size(); ++f)
    button(p, levelButton(f), kGrey, levelText(f), 15 * s);
  for (int child = 1; child <= platform::kMostChildren; ++child) {
    const Rect r = childButton(child);
    p.rect(r, child == page_->shown() ? kGold : kGrey);
    const auto& animal = page_->children().animal(child);
    const std::shared_ptr<engine::Sprite> sprite = assets.sprite(std::string(animal.sprite));
    const Rect inset{r.x + 4 * s, r.y + 4 * s, r.width - 8 * s, r.height - 8 * s};
    // The null checks must come before uvOf, which reads the texture. A picture that is missing or
    // that the painter refuses falls back to the animal's word.
    if (!sprite || !sprite->texture || !p.picture(platform::cornersOf(inset), sprite->texture, uvOf(*sprite), {1, 1, 1, 1}))
      p.label(std::string(animal.word), 18 * s, r, TextAlignment::MiddleCenter, kInk);
  }
  const std::string where = folders_.empty() ? "no folder" : folders_[folder].filename().string();
  button(p, folder_, kGrey, "Into: " + where, 20 * s);
  button(p, save_, kGreen, "Save", 24 * s);
  button(p, startOver_, kRed, confirming_ ? "Sure? Tap" : "Start over", 20 * s);
  button(p, done_, kGreen, "Done", 24 * s);
  button(p, name_, kGold, "Name", 22 * s);
  if (!status_.empty())
    p.label(status_, 18 * s, {panel_.x + 10 * s, panel_.y + 80 * s, panel_.width - 20 * s, 26 * s},
            TextAlignment::MiddleLeft, kInk);
  if (keyboard_) {
    // Drawn after all the controls, so the half-clear ink dims them and the keyboard stands on
    // top.
    p.rect(panel_, {kInk.r, kInk.g, kInk.b, 0.5f});
    keyboard_->draw(p, "A name for the " + std::string(page_->children().animal(page_->shown()).word) +
                           " (letters, space, - and ')");
  }
}

void ProgressScreen::tapKeyboard(engine::Vec2 from, engine::Vec2 to) {
  switch (keyboard_->tap(from, to)) {
    case LetterKeyboard::Press::Done: {
      // The text is copied out first, because reset destroys the keyboard. The keyboard closes
      // whether or not the name is accepted.
      const std::string typed = keyboard_->text();
      keyboard_.reset();
      if (!page_->rename(typed))
        status_ = "Not named: a name is up to " + std::to_string(platform::kMostNameLetters) + " letters, spaces, - and '";
      else
        status_ = page_->children().name(page_->shown()).empty() ? "No name: " + page_->title()
                                                                   : "Named: " + page_->title();
      break;
    }
    case LetterKeyboard::Press::Cancelled: keyboard_.reset(); break;
    default: break;
  }
}

bool ProgressScreen::tap(engine::Vec2 from, engine::Vec2 to) {
  // Returning here keeps a tap on the keyboard from reaching the controls beneath it or closing
  // the page.
  if (keyboard_) {
    tapKeyboard(from, to);
    return false;
  }
  // Each tap that gets here disarms "Start over", and only a first tap on that button arms it
  // again. Start over, an animal, Start over therefore asks once more instead of wiping the
  // progress.
  const bool wasConfirming = std::exchange(confirming_, false);
  if (tappedOn(done_, from, to)) return true;
  if (tappedOn(name_, from, to)) {
    keyboard_.emplace(page_->children().name(page_->shown()));
    // Placed at once, since layOut only places a keyboard that is already open.
    keyboard_->layOut({panel_.x + panel_.width / 2, panel_.y + panel_.height / 2}, scale_);
    status_.clear();
    return false;
  }
  for (int child = 1; child <= platform::kMostChildren; ++child)
    if (tappedOn(childButton(child), from, to)) {
      page_->show(child);
      status_.clear();
    }
  // The whole row takes the tap, not just the small control drawn on it.
  for (std::size_t f = 0; f < page_->figures().levels.size(); ++f)
    if (tappedOn(levelRow(f), from, to)) page_->cycleFixedLevel(f);
  if (tappedOn(folder_, from, to) && !folders_.empty()) {
    // Goes round: with three folders 0, 1, 2, then 0 again. The check for an empty list above also
    // prevents a remainder by zero.
    folder = (folder + 1) % folders_.size();
    page_->setExportFolder(folders_[folder]);
  }
  if (tappedOn(save_, from, to)) {
    const progress::Exported e = page_->save();
    status_ = e.ok() ? "Saved " + e.png.string() + " and " + e.csv.filename().string() : "Not saved: " + e.error;
  }
  if (tappedOn(startOver_, from, to)) {
    if (wasConfirming) {
      page_->startOver();
      status_ = "Started over: the progress of " + page_->title() + " is gone (the name and the paintings stay)";
    } else {
      confirming_ = true;
    }
  }
  return false;
}

}  // namespace screens
