/*
 * Keeps a stored press count and a scene timer, and puts both into event names when a scene is
 * chosen. start() must have loaded the count before OpenDesiredSecene() adds to it, or the stored
 * total would be overwritten.
 */
#include "app/menu_manager_play_zone.h"

#include <cstdio>

#include "app/blink_disable_and_go_main_menu.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "engine/core/runtime.h"
#include "platform/services.h"

namespace app {

namespace {
constexpr const char* kClickedKey = "clickedForWholeGame";
}

std::string generalNumber(float value) {
  // %G follows the same rule for switching to the exponent form; the
  // decimal separator is always '.', whatever the desktop's locale.
  char buf[32];
  // 12.5 gives "12.5" and 12345678 gives "1.234568E+07"; the longest float form fits the 32 bytes.
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
  return buf;
}

void MenuManagerPlayZone::start() { clicked = runtime().prefs().getInt(kClickedKey); }

void MenuManagerPlayZone::fixedUpdate() { timer += runtime().time().fixedDeltaTime; }

void MenuManagerPlayZone::OpenDesiredSecene(std::string sceneName) {
  auto& prefs = runtime().prefs();
  clicked += 1;
  prefs.setInt(kClickedKey, clicked);
  auto& analytics = *platform::services().analytics;
  // The key doubles as the event prefix, so a stored 4 reports clickedForWholeGame5.
  analytics.customEvent(kClickedKey + std::to_string(prefs.getInt(kClickedKey)));
  analytics.customEvent("FirsttimerBeforeClicked" + generalNumber(timer));
  engine::log("Clicked");
  startRoutine(BlinkDisableAndGoMainMenu(sceneName));
}

engine::Routine MenuManagerPlayZone::BlinkDisableAndGoMainMenu(std::string desiredScene) {
  return app::BlinkDisableAndGoMainMenu(*this, blink, std::move(desiredScene));
}

}  // namespace app
