/*
 * Moves one camera along x between fixed stations and the start page, switching the canvas and the
 * two buttons to match. gotoScenes() and mainpage() are opposites; mainmenu() brings back the
 * canvas and start view, then hands over to the shared blink routine. The timer in fixedUpdate()
 * runs independently of these moves.
 */
#include "app/menu_elements_move.h"

#include <array>

#include "app/blink_disable_and_go_main_menu.h"
#include "engine/core/runtime.h"
#include "services/ads_managering.h"

namespace app {

namespace {

// Camera x of stations 1 to 13; the start page is at x 0.64.
constexpr std::array<float, 13> kStationX{21.2f,  41.2f,  61.7f,  81.8f,  102.2f, 122.1f, 142.55f,
                                          162.7f, 182.95f, 203.5f, 223.7f, 244.2f, 264.4f};
constexpr float kStartPageX = 0.64f;
constexpr float kCameraY = -0.3f;
constexpr float kCameraZ = -10;
constexpr float kInterstitialEvery = 55;

}  // namespace

void MenuElementsMove::placeCamera(float x) { _cam->transform().setPosition({x, kCameraY, kCameraZ}); }

void MenuElementsMove::gotoScenes(int value) {
  // Stations count from 1: value 1 reads index 0 (x 21.2), 13 reads x 264.4, and 0 or 14 returns
  // before anything is switched.
  if (value < 1 || value > static_cast<int>(kStationX.size())) return;
  CanvasToSetactiveFalse->setActive(false);
  MainMenuButton->setActive(false);
  MainPageButton->setActive(true);
  placeCamera(kStationX[value - 1]);
}

void MenuElementsMove::mainpage() {
  CanvasToSetactiveFalse->setActive(true);
  placeCamera(kStartPageX);
  MainMenuButton->setActive(true);
  MainPageButton->setActive(false);
}

void MenuElementsMove::mainmenu(std::string desiredScene) {
  CanvasToSetactiveFalse->setActive(true);
  placeCamera(kStartPageX);
  startRoutine(BlinkDisableAndGoMainMenu(std::move(desiredScene)));
}

engine::Routine MenuElementsMove::BlinkDisableAndGoMainMenu(std::string desiredScene) {
  // Without app:: the name would resolve to this one-argument member.
  return app::BlinkDisableAndGoMainMenu(*this, blink, std::move(desiredScene));
}

void MenuElementsMove::fixedUpdate() {
  Ttimer += runtime().time().fixedDeltaTime;
  if (Ttimer < kInterstitialEvery) return;
  services::AdsManagering::InsterstitialGoster();
  // Restarts from 0, so time past 55 s is not carried over.
  Ttimer = 0;
}

}  // namespace app
