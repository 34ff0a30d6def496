/*
 * Times how long the input has been quiet and, past the wait, moves this object along the first
 * step still to do. In update(), a press clears the clock, stepToShow() picks the pair, and the
 * clock's excess over idleSeconds gives the position on the path. show() switches the drawing
 * components rather than the object, so update() keeps running while the hand is hidden.
 */
#include "app/idle_hand.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_display.h"

namespace app {

// showing_ begins true, so the first show(false) gets past the early return and really turns the
// picture off.
void IdleHand::onEnable() {
  idle_ = 0;
  show(false);
}

void IdleHand::show(bool on) {
  if (!on) step_ = -1;
  if (on == showing_) return;
  showing_ = on;
  if (auto* g = getComponent<engine::Graphic>()) g->setEnabled(on);
  if (auto* s = getComponent<engine::SpriteDisplay>()) s->setEnabled(on);
}

// A hand on a canvas skips the view test, as does a scene without a main camera.
bool IdleHand::inView(const engine::SceneObject& o) const {
  if (getComponent<engine::RectTransform>()) return true;
  const engine::Camera* cam = runtime().mainCamera();
  if (!cam) return true;
  const engine::Vec3 p = o.transform().position();
  return cam->worldViewRect().contains({p.x, p.y});
}

int IdleHand::stepToShow() const {
  if (doneWith && doneWith->done()) return -1;
  for (std::size_t k = 0; k < std::min(from.size(), to.size()); ++k) {
    engine::SceneObject* a = from[k].tryGet();
    engine::SceneObject* b = to[k].tryGet();
    if (!a || !b || !a->activeInHierarchy() || !b->activeInHierarchy() || !inView(*a) || !inView(*b)) continue;
    const engine::Vec3 p = a->transform().position(), q = b->transform().position();
    if (std::hypot(p.x - q.x, p.y - q.y) > nearness) return static_cast<int>(k);
  }
  return -1;
}

void IdleHand::update() {
  const engine::Input& input = runtime().input();
  if (input.held() || input.wentDown() || input.wentUp()) {
    idle_ = 0;
    show(false);
    return;
  }
  idle_ += runtime().time().deltaTime;
  const int k = idle_ < idleSeconds ? -1 : stepToShow();
  if (k < 0) {
    show(false);
    return;
  }
  // A new step glides from its start.
  if (k != step_ && step_ >= 0) idle_ = idleSeconds;
  // The floor keeps the divisors of t / glide and fmod above zero. With 6, 1.5 and 0.8 s, idle_
  // 7.8 gives t 1.8 and u 1, a rest at the target; idle_ 8.5 wraps round to t 0.2.
  const float glide = std::max(glideSeconds, 0.01f);
  const float t = std::fmod(idle_ - idleSeconds, glide + std::max(restSeconds, 0.f));
  const float u = std::min(t / glide, 1.f);
  const float eased = u * u * (3 - 2 * u);  // starts and ends gently, as a finger would
  const engine::Vec3 p = from[static_cast<std::size_t>(k)]->transform().position();
  const engine::Vec3 q = to[static_cast<std::size_t>(k)]->transform().position();
  const engine::Vec3 at = p + (q - p) * eased;
  engine::Transform* parent = transform().parent();
  transform().setLocalPosition((parent ? parent->inverseTransformPoint(at) : at) + offset);
  show(true);
  step_ = k;
}

}  // namespace app
