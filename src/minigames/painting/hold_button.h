#pragma once
// A UI button that acts only when held down for `holdSeconds` (a grown-up's
// or a deliberate child's press; a passing tap does nothing). While held,
// `progress` (an Image) fills from 0 to 1; letting go early empties it.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/scene/reflect.h"

namespace minigames {

class HoldButton : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<HoldButton>& c) {
    c.field("holdSeconds", &HoldButton::holdSeconds)
        .field("progress", &HoldButton::progress)
        .field("onHeld", &HoldButton::onHeld)
        .check([](const HoldButton& self) { return self.configurationProblem(); });
  }

  float holdSeconds = 1.5f;
  engine::Ref<engine::Image> progress;
  engine::Callbacks onHeld;

  unsigned uiHandlers() const override { return TakesDownUp; }
  void onPointerDown(const engine::PointerEventData&) override;
  void onPointerUp(const engine::PointerEventData&) override;
  void onDisable() override;
  void update() override;

  // What the scene configured that cannot work ("" when nothing).
  std::string configurationProblem() const;

  bool holding() const { return holding_; }

 private:
  void showProgress(float share);
  bool holding_ = false;
  float held_ = 0;
};

}  // namespace minigames
