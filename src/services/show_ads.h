#pragma once
// Asks the advertising manager for an interstitial every 100 s of fixed-step time.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace services {

class ShowAds : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ShowAds>&) {}

  void fixedUpdate() override;

  float timer() const { return Ttimer; }

 private:
  float Ttimer = 0;
};

}  // namespace services
