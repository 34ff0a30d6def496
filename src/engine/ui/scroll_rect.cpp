/*
 * Turns drags, leftover speed and scrollbar values into moves of the content's transform, measured
 * in the view's local space. A drag sets the position from where it began; with no drag, update()
 * moves the content by elastic pull or inertia. Both paths, and a scrollbar's callback, end in
 * setContentPosition(), which pins locked axes and passes the result on to the bars. velocity_
 * links the two phases: update() measures it during a drag and spends it afterwards.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/runtime.h"
#include "engine/ui/ui_events.h"

namespace engine {

namespace {

float& at(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float at(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far content dragged `overStretch` past the edge appears to move: the
// further out, the stiffer the pull.
float rubberDelta(float overStretch, float viewSize) {
  // An empty view would make the division below fail.
  if (viewSize <= 0) return 0;
  float a = std::fabs(overStretch);
  // With a view 200 long, 100 past the edge gives 1 - 1 / 1.275, about 0.216, so the content shows
  // about 43 past it. The result keeps the sign and stays below viewSize.
  return (1 - 1 / (a * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.f : 1.f);
}

// A critically damped spring towards `target`; `speed` carries over frames.
float smoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  // The floor keeps omega finite when elasticity is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((target - current > 0) == (out > target)) {  // never overshoot
    out = target;
    speed = 0;
  }
  return out;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (auto* v = viewport.tryGet()) return v;
  return getComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
  RectTransform* view = viewRect();
  if (!view) return {};
  Rect r = view->rect();
  return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollRect::Bounds ScrollRect::contentBounds() const {
  RectTransform* view = viewRect();
  RectTransform* c = content.tryGet();
  if (!view || !c) return {};
  Rect r = c->rect();
  Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
           {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
  // Every corner goes through world space into the view's, so rotated or scaled content still gets
  // an axis-aligned box there.
  for (Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y + r.height}}) {
    Vec2 p = view->transform().inverseTransformPoint(c->transform().transformPoint(corner)).xy();
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  // Content smaller than the view counts as view-sized, grown around its
  // pivot, so it rests where its pivot places it instead of at an edge.
  Bounds v = viewBounds();
  for (int axis = 0; axis < 2; ++axis) {
    // With a view 100 wide and content 40 wide at pivot 0.25, the excess of 60 lowers min by 15
    // and raises max by 45.
    float excess = at(v.size(), axis) - at(b.size(), axis);
    if (excess <= 0) continue;
    at(b.min, axis) -= excess * at(c->pivot, axis);
    at(b.max, axis) += excess * (1 - at(c->pivot, axis));
  }
  return b;
}

Vec2 ScrollRect::contentPosition() const {
  RectTransform* view = viewRect();
  RectTransform* c = content.tryGet();
  if (!view || !c) return {};
  return view->transform().inverseTransformPoint(c->transform().position()).xy();
}

void ScrollRect::setContentPosition(Vec2 p, bool syncBars) {
  RectTransform* view = viewRect();
  RectTransform* c = content.tryGet();
  if (!view || !c) return;
  Vec3 now = view->transform().inverseTransformPoint(c->transform().position());
  // A locked axis keeps its present coordinate, so callers can pass a full position without
  // checking the flags.
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p == now.xy()) return;
  c->transform().setPosition(view->transform().transformPoint({p.x, p.y, now.z}));
  if (syncBars) syncScrollbars();
}

// Returns the shift that would bring the content back to the view's edge after a move by `delta`.
// With the view at 0..100 and content at 20..220 there is a gap at the low end, so the offset is
// -20.
Vec2 ScrollRect::calculateOffset(Vec2 delta) const {
  Vec2 offset{};
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds c = contentBounds(), v = viewBounds();
  bool free[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!free[axis]) continue;
    float lo = at(c.min, axis) + at(delta, axis), hi = at(c.max, axis) + at(delta, axis);
    float minOffset = at(v.min, axis) - lo, maxOffset = at(v.max, axis) - hi;
    // contentBounds() is at least view-sized, so a gap opens at one end at most and one branch is
    // enough.
    if (minOffset < -0.001f)
      at(offset, axis) = minOffset;
    else if (maxOffset > 0.001f)
      at(offset, axis) = maxOffset;
  }
  return offset;
}

Vec2 ScrollRect::viewPoint(Vec2 screen) const {
  RectTransform* view = viewRect();
  return view ? view->transform().inverseTransformPoint({screen.x, screen.y, 0}).xy() : screen;
}

float ScrollRect::normalizedPosition(int axis) const {
  Bounds c = contentBounds(), v = viewBounds();
  float hidden = at(c.size(), axis) - at(v.size(), axis);
  if (hidden <= 0) return at(v.min, axis) > at(c.min, axis) ? 1.f : 0.f;
  // With content 300 and a view 100 long, 200 is hidden; a content edge 50 below the view's gives
  // 0.25. Overstretched content gives values outside 0..1, which the scrollbar clamps.
  return (at(v.min, axis) - at(c.min, axis)) / hidden;
}

void ScrollRect::setNormalizedPosition(float value, int axis) {
  Bounds c = contentBounds(), v = viewBounds();
  float hidden = at(c.size(), axis) - at(v.size(), axis);
  float wantedMin = at(v.min, axis) - value * hidden;
  Vec2 p = contentPosition();
  float move = wantedMin - at(c.min, axis);
  // Sub-pixel requests are dropped so a bar written with the value it shows stays put.
  if (std::fabs(move) <= 0.01f) return;
  at(p, axis) += move;
  // Without this a glide would carry on from the position just set.
  at(velocity_, axis) = 0;
  setContentPosition(p);
}

void ScrollRect::onBeginDrag(const PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  pointerStart_ = viewPoint(e.position);
  contentStart_ = contentPosition();
  dragging_ = true;
}

void ScrollRect::onDrag(const PointerEventData& e) {
  if (!dragging_ || !isActiveAndEnabled() || !content) return;
  // Measured from the start of the drag, not the last event, so the rubber-band reduction does not
  // pile up and a returning finger finds the content where it was.
  Vec2 p = contentStart_ + (viewPoint(e.position) - pointerStart_);
  // The bounds describe the content where it is now, so the offset is asked for the step from
  // there to p.
  Vec2 offset = calculateOffset(p - contentPosition());
  p = p + offset;
  if (movementType == MovementType::Elastic) {
    Vec2 view = viewBounds().size();
    // Adding the offset put p on the edge; the offset points inward, so subtracting its softened
    // length lets p out again by less than the finger moved.
    if (offset.x != 0) p.x -= rubberDelta(offset.x, view.x);
    if (offset.y != 0) p.y -= rubberDelta(offset.y, view.y);
  }
  setContentPosition(p);
}

void ScrollRect::onEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::onEnable() { linkScrollbars(); }

void ScrollRect::onDisable() {
  dragging_ = false;
  velocity_ = {};
  unlinkScrollbars();
}

// linked_ remembers which bars hold a callback, so a bar swapped in the public fields is noticed
// on the next update and the old one released.
void ScrollRect::linkScrollbars() {
  Ref<Scrollbar> wanted[2] = {horizontalScrollbar, verticalScrollbar};
  for (int axis = 0; axis < 2; ++axis) {
    if (linked_[axis] == wanted[axis]) continue;
    if (auto* old = linked_[axis].tryGet()) old->clearFollower(*this);
    linked_[axis] = wanted[axis];
    if (auto* bar = linked_[axis].tryGet())
      bar->setFollower(*this, [this, axis](float v) { setNormalizedPosition(v, axis); });
  }
}

void ScrollRect::unlinkScrollbars() {
  for (auto& l : linked_) {
    if (auto* bar = l.tryGet()) bar->clearFollower(*this);
    l = nullptr;
  }
}

void ScrollRect::syncScrollbars() {
  if (!content) return;
  Bounds c = contentBounds(), v = viewBounds();
  Vec2 offset = calculateOffset({});
  Scrollbar* bars[2] = {horizontalScrollbar.tryGet(), verticalScrollbar.tryGet()};
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* bar = bars[axis];
    if (!bar) continue;
    float whole = at(c.size(), axis);
    // The handle shrinks while overstretched: a view of 100 on content of 400 gives 0.25, and 20
    // past the edge gives 80 / 400 = 0.2.
    bar->setSize(whole > 0 ? (at(v.size(), axis) - std::fabs(at(offset, axis))) / whole : 1.f);
    bar->setValueFromFollower(normalizedPosition(axis));
  }
}

void ScrollRect::update() {
  linkScrollbars();
  if (!content) return;
  // A new press on this view catches the gliding content.
  Input& in = runtime().input();
  if (in.wentDown() && runtime().ui().pressDragTarget() == &object()) velocity_ = {};

  float dt = runtime().time().deltaTime;
  // The speed measurement below divides by dt.
  if (dt > 0) {
    Vec2 pos = contentPosition();
    Vec2 offset = calculateOffset({});
    if (!dragging_ && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
      Vec2 p = pos;
      for (int axis = 0; axis < 2; ++axis) {
        float& speed = at(velocity_, axis);
        if (movementType == MovementType::Elastic && at(offset, axis) != 0) {
          at(p, axis) = smoothDamp(at(pos, axis), at(pos, axis) + at(offset, axis), speed, elasticity, dt);
          if (std::fabs(speed) < 1) speed = 0;
        } else if (inertia) {
          // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135,
          // half a second leaves about 0.37 of the speed. The decay alone never reaches zero,
          // hence the cutoff.
          speed *= std::pow(decelerationRate, dt);
          if (std::fabs(speed) < 1) speed = 0;
          at(p, axis) += speed * dt;
        } else {
          speed = 0;
        }
      }
      // Checks the step just computed, so a fast glide stops at the edge in the same frame.
      if (movementType == MovementType::Clamped) p = p + calculateOffset(p - pos);
      setContentPosition(p);
    }
    if (dragging_ && inertia && previousPosition_) {
      Vec2 measured = (contentPosition() - *previousPosition_) / dt;
      // Smooths jitter: a frame of 0.02 s takes in 20% of the new reading, one of 0.1 s or longer
      // all of it.
      float k = std::min(1.f, dt * 10);
      velocity_ = velocity_ + (measured - velocity_) * k;
    }
  }
  // The first update only fills the bars and records the position. `now` is read before the
  // callbacks run, so a move made by a handler is reported in the next update.
  Vec2 now = contentPosition();
  if (!previousPosition_) syncScrollbars();
  if (previousPosition_ && !(*previousPosition_ == now)) onValueChanged.invoke();
  previousPosition_ = now;
}

}  // namespace engine
