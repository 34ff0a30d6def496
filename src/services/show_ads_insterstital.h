#pragma once
// A button target of the advertising family: back to the hub.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace services {

class ShowAdsInsterstital : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ShowAdsInsterstital>& c) {
    c.op("gotomainmenu", &ShowAdsInsterstital::gotomainmenu).op("ShowAdsInster", &ShowAdsInsterstital::ShowAdsInster);
  }

  void gotomainmenu();
  // Bound in scenes but deliberately without effect.
  void ShowAdsInster() {}
};

}  // namespace services
