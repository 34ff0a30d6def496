/*
 * Sends the player to the scene named "MenuScene" when its operation runs.
 */
#include "services/show_ads_insterstital.h"

#include "engine/core/runtime.h"

namespace services {

void ShowAdsInsterstital::gotomainmenu() { runtime().loadScene("MenuScene"); }

}  // namespace services
