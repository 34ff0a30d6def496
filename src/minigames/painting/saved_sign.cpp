#include "minigames/painting/saved_sign.h"

#include "engine/core/scene_object.h"
#include "engine/time/tweens.h"

namespace minigames {

namespace {
constexpr float kPop = 0.25f, kStay = 0.6f, kFlight = 0.7f;
}  // namespace

void SavedSign::start() {
  if (engine::RectTransform* s = sign.tryGet()) {
    home_ = s->anchoredPosition();
    s->object().setActive(false);
  }
}

void SavedSign::Show() {
  if (!sign.tryGet()) return;
  if (flight_) stopRoutine(flight_);
  flight_ = startRoutine(fly());
}

engine::Routine SavedSign::fly() {
  engine::RectTransform* s = sign.tryGet();
  if (!s) co_return;
  s->object().setActive(true);
  s->setAnchoredPosition(home_);
  s->transform().setLocalScale({0.2f, 0.2f, 1});
  engine::tweenScale(s->transform(), 1.f, kPop);
  co_await engine::wait(kPop + kStay);
  if (!(s = sign.tryGet())) co_return;
  engine::tweenAnchorPos(*s, flyTo, kFlight);
  engine::tweenScale(s->transform(), 0.25f, kFlight);
  co_await engine::wait(kFlight);
  if ((s = sign.tryGet())) s->object().setActive(false);
}

}  // namespace minigames
