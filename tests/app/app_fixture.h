#pragma once
// A harness with the recording platform services, the app and services
// components registered, and every scene name the hub opens in the catalogue
// (as empty scenes built in code).
#include <gtest/gtest.h>

#include "app/app_components.h"
#include "engine/render/camera.h"
#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"
#include "platform/platform_test_services.h"
#include "services/services_components.h"

namespace app::test {

inline const char* const kCatalogue[] = {"MenuScene",    "AirHockeyHome", "BasketBallHome", "BowlingHome",
                                         "FootballHome", "PaintingHome",  "DartHome",       "CartoonHome",
                                         "MathQuiz",     "PlayRoomHome",  "Gallery",        "PlayZoneScene"};

class AppTest : public ::testing::Test {
 protected:
  AppTest() : svc(h) {
    registerAppComponents(engine::Registry::global());
    services::registerServicesComponents(engine::Registry::global());
    for (const char* name : kCatalogue) h->scenes().add(name, [](engine::Runtime&) {});
  }

  static engine::Camera& addMainCamera(engine::Runtime& rt) {
    auto& o = rt.createObject("Main Camera");
    o.setTag("MainCamera");
    return o.addComponent<engine::Camera>();
  }

  template <class T>
  T& only() {
    T* c = h->findComponent<T>();
    if (!c) throw std::runtime_error("no such component in the scene");
    return *c;
  }

  std::string lastLoad() const { return h.sceneLoads().empty() ? std::string() : h.sceneLoads().back(); }

  harness::Harness h;
  platform::test::HarnessServices svc;
};

}  // namespace app::test
