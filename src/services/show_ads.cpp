/*
 * Adds up the fixed steps and, once they reach 100 seconds, requests an interstitial, logs it and
 * counts again from zero.
 */
#include "services/show_ads.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "services/ads_managering.h"

namespace services {

void ShowAds::fixedUpdate() {
  Ttimer += runtime().time().fixedDeltaTime;
  if (Ttimer < 100) return;
  AdsManagering::InsterstitialGoster();
  engine::log("ShowAds: interstitial requested by " + object().name());
  Ttimer = 0;
}

}  // namespace services
