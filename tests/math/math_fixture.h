#pragma once
// One fixture for the math tests: a harness with the math components
// registered, scenes built in code with fields set by their reflected names
// (as scene files set them), and time advanced in exact 1/200 s frames so
// that every delay and duration of the menus ends on a frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"
#include "harness/configure_fields.h"
#include "harness/harness.h"
#include "math/math_components.h"

namespace math::test {

using Json = nlohmann::json;

inline void registerOnce() {
  static std::once_flag once;
  std::call_once(once, [] { registerMathComponents(engine::Registry::global()); });
}

using harness::configure;

inline constexpr int kFps = 200;

class MathTest : public ::testing::Test {
 protected:
  MathTest() { registerOnce(); }

  void load(std::function<void(engine::Runtime&)> build, const std::string& name = "Math") {
    h->scenes().add(name, std::move(build));
    h.loadScene(name);
  }

  engine::Component& addByName(engine::SceneObject& o, const std::string& cls, const Json& fields = Json::object()) {
    const engine::ClassInfo* info = engine::Registry::global().find(cls);
    if (!info) throw std::runtime_error("no class " + cls);
    engine::Component& c = o.addComponent(info->create(), info);
    configure(c, fields);
    return c;
  }

  // A UI element under `parent` at `anchored`.
  engine::RectTransform& element(const std::string& name, engine::SceneObject& parent, engine::Vec2 anchored = {},
                                 float scaleX = 1) {
    auto& o = h->createObject(name, &parent);
    auto& rect = o.addComponent<engine::RectTransform>();
    rect.sizeDelta = {200, 100};
    rect.setAnchoredPosition(anchored);
    o.transform().setLocalScale({scaleX, 1, 1});
    return rect;
  }

  double now() { return h->time().time; }
  // Steps 1/200 s frames until game time reaches `t`.
  void advanceTo(double t) {
    h.frameUntil(t - 1e-6, 1.f / kFps);
  }
  void advance(double seconds) { advanceTo(now() + seconds); }

  harness::Harness h;
};

inline std::string str(engine::Vec2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }

}  // namespace math::test
