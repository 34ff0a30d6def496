#pragma once
// A harness with the recording platform services, the daily components
// registered, a content host set (so content paths go to the recording HTTP
// client) and helpers that build the daily objects in code.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "daily/daily_components.h"
#include "engine/ui/canvas.h"
#include "engine/scene/engine_components.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/ui/text.h"
#include "harness/picture_bytes.h"
#include "platform/platform_test_services.h"

namespace daily::test {

inline constexpr const char* kHost = "content.test";

inline std::string hostAddress(const std::string& path) { return std::string("https://") + kHost + path; }

// A whole PNG of `w` x `h` pixels: headless runs decode pictures as the window does.
inline std::string pngPicture(std::uint32_t w, std::uint32_t h) { return harness::pngPicture(w, h); }

inline platform::HttpResult okReply(std::string body) {
  platform::HttpResult r;
  r.ok = true;
  r.status = 200;
  r.body = std::move(body);
  return r;
}

inline platform::HttpResult errorReply(long status) {
  platform::HttpResult r;
  r.status = status;
  r.error = "HTTP status " + std::to_string(status);
  return r;
}

inline platform::Settings hostSettings(const harness::Harness& h, std::string host = kHost) {
  platform::Settings s = platform::testSettings(h.dataFolder());
  s.contentServerHost = std::move(host);
  return s;
}

class DailyTest : public ::testing::Test {
 protected:
  explicit DailyTest(harness::HarnessConfig config = {}) : h(std::move(config)), svc(h, hostSettings(h)) {
    registerDailyComponents(engine::Registry::global());
    for (const char* name : {"MenuScene", "Elsewhere"}) h->scenes().add(name, [](engine::Runtime&) {});
  }

  // A UI text on a canvas; its object is where a typing component goes.
  engine::Text& textObject(const std::string& name, const std::string& initial = "") {
    auto& o = h->createObject(name, &canvas());
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.sizeDelta = {600, 100};
    auto& t = o.addComponent<engine::Text>();
    t.text = initial;
    return t;
  }

  // Destroys every object, so a case of a table starts from nothing.
  void clearScene() {
    for (auto* o : h->rootObjects()) h->destroy(*o);
    h.frame();
    canvas_ = nullptr;
  }

  engine::SceneObject& canvas() {
    if (!canvas_) {
      auto& c = h->createObject("Canvas");
      c.addComponent<engine::Canvas>();
      c.addComponent<engine::RectTransform>();
      canvas_ = &c;
    }
    return *canvas_;
  }

  // The distinct values a reading takes over `frames` frames of `dt`, each
  // with the number of frames it lasted.
  template <class Read>
  std::vector<std::pair<std::string, int>> runs(Read read, int frames, float dt) {
    std::vector<std::pair<std::string, int>> out;
    for (int i = 0; i < frames; ++i) {
      h.frame(dt);
      std::string v = read();
      if (out.empty() || out.back().first != v) {
        out.emplace_back(v, 1);
      } else {
        ++out.back().second;
      }
    }
    return out;
  }

  platform::RecordingHttp& http() { return svc->http; }

  harness::Harness h;
  platform::test::HarnessServices svc;

 private:
  engine::SceneObject* canvas_ = nullptr;
};

}  // namespace daily::test
