/*
 * Runs a paged menu whose current page is `position` and whose snap reference is `scrool_pos`.
 * Each frame sets the page's objects and pictures, rebuilds the stops, moves the bar towards the
 * nearest one and resizes the cards. next and prev change both values, and the following frames
 * carry the bar there; a drag moves only the reference, so the page objects do not follow it.
 */
#include "playzone/carousels/swipemenu.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/scrollbar.h"
#include "platform/services.h"
#include "playzone/carousels/carousel_snap.h"

namespace playzone {

namespace {

constexpr float kSnapFactor = 0.5f;
constexpr double kButtonLock = 0.5;
constexpr float kInViewGrowth = 0.5f;
constexpr float kOutOfViewShrink = 0.1f;
constexpr float kInViewScale = 1.0f;
constexpr float kOutOfViewScale = 0.8f;

void setActive(const std::vector<engine::Ref<engine::SceneObject>>& list, std::size_t i, bool on) {
  if (i >= list.size()) return;
  if (auto* o = list[i].tryGet()) o->setActive(on);
}

}  // namespace

void Swipemenu::start() { prevButton->setActive(false); }

void Swipemenu::update() {
  if (!platform::services().network.reachable()) showOfflinePictures();
  switchPageObjects();
  d_ = rebuildCardStops(pos, transform().childCount());
  auto* o = scroollbar.tryGet();
  auto* bar = o ? o->getComponent<engine::Scrollbar>() : nullptr;
  if (!bar) {
    if (!warnedNoBar_) engine::log("Swipemenu on '" + object().path() + "': 'scroollbar' names no object with a Scrollbar");
    warnedNoBar_ = true;
    return;
  }
  snapStep(*bar, pos, d_, scrool_pos, kSnapFactor, runtime().input().held());
  swellPageInView();
}

void Swipemenu::showOfflinePictures() {
  // All pictures go off first, so those of the page just left do not linger; switchPageObjects
  // runs afterwards and has the last word on picture 2 for pages 0 to 7.
  for (std::size_t i = 0; i < _images.size(); ++i) setActive(_images, i, false);
  if (position == 0) {
    setActive(_images, 0, true);
    setActive(_images, 2, true);
  }
  if (position == 5) setActive(_images, 1, true);
}

// Page 0 turns off every page object (those past the fourth too); pages 1
// to 7 switch only the first four; other pages leave everything alone.
void Swipemenu::switchPageObjects() {
  if (position < 0 || position > 7) return;
  // -1 matches no index, so pages without an object of their own switch the whole range off: page
  // 3 leaves only object 1 on, page 2 none.
  int on = -1;
  if (position == 1) on = 0;
  if (position == 3) on = 1;
  if (position == 4) on = 2;
  const std::size_t count = position == 0 ? active.size() : std::min<std::size_t>(4, active.size());
  for (std::size_t i = 0; i < count; ++i) setActive(active, i, static_cast<int>(i) == on);
  setActive(_images, 2, position == 0);
}

void Swipemenu::swellPageInView() {
  const int n = transform().childCount();
  for (int i = 0; i < n && i < static_cast<int>(pos.size()); ++i) {
    // A reference half-way between two cards lies in no range, so sizes hold for that frame.
    if (!inCardRange(pos[static_cast<std::size_t>(i)], d_, scrool_pos)) continue;
    for (int j = 0; j < n; ++j) {
      engine::Transform& card = transform().child(j);
      engine::Vec3 s = card.localScale();
      const float target = j == i ? kInViewScale : kOutOfViewScale;
      const float f = j == i ? kInViewGrowth : kOutOfViewShrink;
      // Steps are per frame: a card at 0.8 coming into view goes to 0.9, then 0.95, while one
      // leaving at 1.0 goes to 0.98.
      card.setLocalScale({engine::lerp(s.x, target, f), engine::lerp(s.y, target, f), 0});
    }
  }
}

void Swipemenu::next() {
  // The cast comes before the subtraction, so an empty `pos` gives -1 and no step, not a huge
  // unsigned bound.
  if (position < static_cast<int>(pos.size()) - 1) {
    ++position;
    prevButton->setActive(true);
    scrool_pos = pos[static_cast<std::size_t>(position)];
    engine::log("Poisition" + std::to_string(position));
  }
  // The lock also runs when the last page blocks the step.
  startRoutine(enableanddisable());
}

void Swipemenu::prev() {
  if (position > 0) {
    --position;
    if (position == 0) prevButton->setActive(false);
    if (position < static_cast<int>(pos.size())) scrool_pos = pos[static_cast<std::size_t>(position)];
    engine::log("NegPoisition" + std::to_string(position));
  }
  startRoutine(enableanddisable());
}

engine::Routine Swipemenu::enableanddisable() {
  for (auto& b : ButtonsNextPre)
    if (auto* button = b.tryGet()) button->setEnabled(false);
  co_await engine::wait(kButtonLock);
  for (auto& b : ButtonsNextPre)
    if (auto* button = b.tryGet()) button->setEnabled(true);
}

}  // namespace playzone
