/*
 * Every panel operation goes through slide(), and a false result ends it before any flag, music,
 * number animation or park routine is touched. Opening slides a panel into view and usually
 * records it in a static flag. Closing slides it out, resets the flag where the list has one, and
 * starts a routine that moves the panel to its park position after a fixed wait.
 */
#include "playzone/hub/menu_tween_manager.h"

#include "engine/time/tweens.h"
#include "playzone/hub/events_manager.h"

namespace playzone {

namespace {

constexpr float kMainSlideIn = 0.25f;
constexpr float kSlide = 0.5f;
constexpr float kOpenDelay = 0.15f;
constexpr float kCloseDelay = 0.25f;
constexpr engine::Vec2 kShown{0, 0};
constexpr engine::Vec2 kSubShown{0, -100};
constexpr engine::Vec2 kMainGone{-2094, -30};
constexpr engine::Vec2 kSubGone{0, -1200};
// Local positions, not anchored ones: a parked main panel waits far to the
// right, a parked sub-menu panel above the view.
constexpr engine::Vec3 kMainPark{21207, -30, 0};
constexpr engine::Vec3 kSubPark{0, 1100, 0};
// Must outlast a closing slide, or the jump would land in the middle of the tween: 0.25 s delay
// plus 0.5 s slide ends at 0.75 s, which leaves a quarter of a second to spare.
constexpr double kParkAfter = 1;
constexpr int kReviewPanel = 2;
constexpr int kNumberAnimationsPanel = 2;
constexpr int kAnimalOpen = 9;
constexpr int kAnimalClosed = 10;

// The sign is tested first, so the cast only ever sees zero or more.
bool inside(std::size_t size, int index) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace

void MenuTweenManager::start() { engine::tweenAnchorPos(*MainMenu, kShown, kMainSlideIn); }

bool MenuTweenManager::slide(const PanelList& list, int value, engine::Vec2 target, float delay) {
  if (!inside(list.size(), value)) return false;
  engine::tweenAnchorPos(*list[static_cast<std::size_t>(value)], target, kSlide).setDelay(delay);
  return true;
}

void MenuTweenManager::OpenMenus(int value) {
  if (!slide(Menus, value, kShown, kOpenDelay)) return;
  // Started on the prompt's own component, so it ends with it.
  if (value == kReviewPanel) _reviewManager->startRoutine(_reviewManager->review());
}

void MenuTweenManager::CloseMenus(int value) {
  if (!slide(Menus, value, kMainGone, kCloseDelay)) return;
  startRoutine(gotoPositions(value));
}

void MenuTweenManager::OpenBelowMenus(int value) {
  if (!slide(BelowMenus, value, kSubShown, kOpenDelay)) return;
  // The list index itself becomes the flag: opening panel 3 leaves 3 here until a close puts back
  // 0 or another open replaces it.
  isStartedAlphabet = value;
}

void MenuTweenManager::CloseBelowMenus(int value) {
  if (!slide(BelowMenus, value, kSubGone, kCloseDelay)) return;
  isStartedAlphabet = 0;
  // Only this list's close stops the music; a hub with no audio source is skipped.
  if (auto* music = _eventsmanager->musicSource()) music->stop();
  startRoutine(gotoBelowPositions(value));
}

void MenuTweenManager::OpenNumbersMenus(int value) {
  if (!slide(NumbersMenu, value, kSubShown, kOpenDelay)) return;
  // Only panel 2 turns the number animations on, while closing a panel of this list at any valid
  // index turns them off.
  if (value == kNumberAnimationsPanel) _eventsmanager->SetActiveTrueNumbers();
}

void MenuTweenManager::CloseNumberMenus(int value) {
  if (!slide(NumbersMenu, value, kSubGone, kCloseDelay)) return;
  startRoutine(gotoNumberPositions(value));
  _eventsmanager->SetActiveFalseNumbers();
}

void MenuTweenManager::OpenColorsMenus(int value) {
  if (!slide(ColorsMEnu, value, kSubShown, kOpenDelay)) return;
  isStarted = value;
}

void MenuTweenManager::CloseColorsMenus(int value) {
  if (!slide(ColorsMEnu, value, kSubGone, kCloseDelay)) return;
  startRoutine(gotoColorsPositions(value));
  isStarted = 0;
}

void MenuTweenManager::OpenShapeMenu(int value) {
  if (!slide(ShapesMenu, value, kSubShown, kOpenDelay)) return;
  isStartedShapes = value;
}

void MenuTweenManager::CloseShapesMenu(int value) {
  if (!slide(ShapesMenu, value, kSubGone, kCloseDelay)) return;
  startRoutine(gotoShapesPositions(value));
  isStartedShapes = 0;
}

void MenuTweenManager::OpenAnimalMenu(int value) {
  if (!slide(AnimalsMenu, value, kSubShown, kOpenDelay)) return;
  // Unlike the other flags, this one ignores which panel was opened: it becomes 9 on open and 10
  // on close, and holds 0 only until the first of either.
  isStartedAnimal = kAnimalOpen;
}

void MenuTweenManager::CloseAnimalMenu(int value) {
  if (!slide(AnimalsMenu, value, kSubGone, kCloseDelay)) return;
  startRoutine(gotoAnimalPositions(value));
  isStartedAnimal = kAnimalClosed;
}

void MenuTweenManager::PlayParticleSystems(engine::Vec2 Place, int index) {
  if (!inside(_particleSystems.size(), index)) return;
  engine::ParticleEffect& burst = *_particleSystems[static_cast<std::size_t>(index)];
  burst.transform().setPosition({Place.x, Place.y, 0});
  burst.play();
}

// The six routines differ only in list and park position. They pass member lists because park()
// reads the list by reference after its wait.
engine::Routine MenuTweenManager::gotoPositions(int value) { return park(Menus, value, kMainPark); }
engine::Routine MenuTweenManager::gotoBelowPositions(int value) { return park(BelowMenus, value, kSubPark); }
engine::Routine MenuTweenManager::gotoNumberPositions(int value) { return park(NumbersMenu, value, kSubPark); }
engine::Routine MenuTweenManager::gotoColorsPositions(int value) { return park(ColorsMEnu, value, kSubPark); }
engine::Routine MenuTweenManager::gotoShapesPositions(int value) { return park(ShapesMenu, value, kSubPark); }
engine::Routine MenuTweenManager::gotoAnimalPositions(int value) { return park(AnimalsMenu, value, kSubPark); }

engine::Routine MenuTweenManager::park(const PanelList& list, int value, engine::Vec3 at) {
  co_await engine::wait(kParkAfter);
  // Checked again after the wait, because these routines are public and can be started without a
  // close having tested the index. A panel that has gone by then is skipped.
  if (!inside(list.size(), value)) co_return;
  if (auto* panel = list[static_cast<std::size_t>(value)].tryGet()) panel->transform().setLocalPosition(at);
}

}  // namespace playzone
