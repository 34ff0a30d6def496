#pragma once
// A canvas at the reference resolution (1280 x 720, so one canvas unit is
// one screen pixel and the canvas centre is (640, 360)) and helpers that
// place UI elements on it.
#include <sstream>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/runtime.h"
#include "harness/harness.h"

namespace uitest {

inline std::string str(engine::Rect r) {
  std::ostringstream s;
  s << "[" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "]";
  return s.str();
}

inline std::string str(engine::Vec2 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ")";
  return s.str();
}

struct Placement {
  engine::Vec2 anchorMin{0.5f, 0.5f};
  engine::Vec2 anchorMax{0.5f, 0.5f};
  engine::Vec2 pivot{0.5f, 0.5f};
  engine::Vec2 sizeDelta{100, 100};
  engine::Vec2 anchoredPosition{};
};

class UiFixture {
 public:
  UiFixture() : canvasObject_(h->createObject("Canvas")), canvas_(canvasObject_.addComponent<engine::Canvas>()) {}

  engine::Canvas& canvas() { return canvas_; }
  engine::SceneObject& canvasObject() { return canvasObject_; }

  engine::RectTransform& place(const std::string& name, engine::SceneObject* parent, const Placement& p) {
    auto& o = h->createObject(name, parent ? parent : &canvasObject_);
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.pivot = p.pivot;
    rt.sizeDelta = p.sizeDelta;
    rt.setAnchoredPosition(p.anchoredPosition);
    return rt;
  }

  // A touchable image of `size` centred at a screen point.
  engine::Image& imageAt(const std::string& name, engine::Vec2 screen, engine::Vec2 size,
                         engine::SceneObject* parent = nullptr) {
    auto& rt = place(name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, {}});
    rt.transform().setPosition({screen.x, screen.y, 0});
    return rt.object().addComponent<engine::Image>();
  }

  harness::Harness h;

 private:
  engine::SceneObject& canvasObject_;
  engine::Canvas& canvas_;
};

}  // namespace uitest
