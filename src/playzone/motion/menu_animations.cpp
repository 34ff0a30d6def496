#include "playzone/motion/menu_animations.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/time/tweens.h"

namespace playzone {

namespace {
constexpr std::size_t kPictures = 9;
constexpr float kTween = 1;
constexpr float kSwellX = 1.15f, kSwellY = 1.2f;
constexpr float kStep = 0.5f;
}  // namespace

void MenuAnimations::start() {
  if (Images.size() < kPictures) {
    engine::log("MenuAnimations on '" + object().path() + "': 'Images' needs 9 pictures, has " +
                std::to_string(Images.size()));
    return;
  }
  startRoutine(ImagesAnimationMenu());
}

// In calm mode no picture swells (settling still brings back one that swelled
// before); the chain keeps its time.
void MenuAnimations::swell(std::size_t picture, float delay) {
  if (runtime().calm()) return;
  engine::Transform& t = Images[picture]->transform();
  engine::tweenScaleX(t, kSwellX, kTween).setDelay(delay);
  engine::tweenScaleY(t, kSwellY, kTween).setDelay(delay);
}

void MenuAnimations::settle(std::size_t picture, float delay) {
  engine::Transform& t = Images[picture]->transform();
  engine::tweenScaleX(t, 1, kTween).setDelay(delay);
  engine::tweenScaleY(t, 1, kTween).setDelay(delay);
}

// Delays count from the step that sets them up, so picture k swells 0.5 (k + 1) s
// into the pass and settles half a second later.
engine::Routine MenuAnimations::ImagesAnimationMenu() {
  if (Images.size() < kPictures) co_return;
  for (;;) {
    swell(0, kStep);
    co_await engine::wait(kStep);
    for (std::size_t k = 1; k < kPictures; ++k) {
      settle(k - 1, kStep * static_cast<float>(k));
      swell(k, kStep * static_cast<float>(k + 1));
      co_await engine::wait(kStep);
    }
    settle(kPictures - 1, kStep * static_cast<float>(kPictures));
    co_await engine::nextFrame();
  }
}

}  // namespace playzone
