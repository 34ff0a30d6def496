/*
 * Gives the registry four component types, each under its class name as a string; another
 * component of this family needs its own line here.
 */
#include "services/services_components.h"

#include "engine/scene/reflect.h"
#include "services/ads_managering.h"
#include "services/review_managers.h"
#include "services/show_ads.h"
#include "services/show_ads_insterstital.h"

namespace services {

void registerServicesComponents(engine::Registry& r) {
  r.add<AdsManagering>("AdsManagering");
  r.add<ShowAds>("ShowAds");
  r.add<ShowAdsInsterstital>("ShowAdsInsterstital");
  r.add<ReviewManagers>("ReviewManagers");
}

}  // namespace services
