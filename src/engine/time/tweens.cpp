#include "engine/time/tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/graphic.h"
#include "engine/time/random.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/frame_context.h"
#include "engine/time/time.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_display.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

Vec3 roundVec(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

}  // namespace

// How a tween reads and writes its value. Every value travels as a Vec3; a
// single-axis or alpha tween uses x only and leaves the rest untouched. The
// setter takes the three floats apart: a Vec3 passed on, built from three
// stores and read back as one, stalls the store forwarding every step.
struct TweenAccess {
  Vec3 (*get)(void* target);
  void (*set)(void* target, float x, float y, float z);
};

// What a step reads, kept small and side by side (Tweens::steps_).
struct TweenStep {
  LifeToken life;  // the target's; the tween ends with it
  void* target = nullptr;
  const TweenAccess* access = nullptr;
  Vec3 from{}, to{};
  double beginsAt = 0;  // creation time plus delay
  float duration = 0;
  int loops = 1;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  bool begun = false;
  bool done = false;
  bool shake = false;  // the waypoints are in TweenState
  // The pass of a looping tween: where it starts (pass times duration),
  // whether it is an odd one, and the span of elapsed time in which it surely stands.
  bool passOdd = false;
  double passStart = 0, passFrom = 0, passUntil = 0;
};

// What a handle, a completion or a shake needs; at the same index as its step.
struct TweenState {
  LifeToken life;                   // the target's; the tween ends with it
  Tweens* owner = nullptr;          // nullptr once the tween has ended
  std::size_t index = 0;
  double createdAt = 0;
  std::function<void()> onComplete;
  // A shake: offsets from the start value at evenly spaced moments, the
  // first and last zero. Empty for an ordinary tween.
  std::vector<Vec3> waypoints;
  bool snapping = false;

  TweenStep* step() { return owner ? &owner->stepOf(*this) : nullptr; }
};

namespace {

Vec3 valueAt(const TweenStep& t, const TweenState* s, float progress) {
  if (!t.shake) {
    // The default curve inline: most tweens take it.
    // std::clamp spelt out: it returns a reference, which kept the value in memory.
    const float p = progress < 0.f ? 0.f : 1.f < progress ? 1.f : progress;
    const float e = t.ease == Ease::OutQuad ? p * (2 - p) : applyEase(t.ease, progress);
    return t.from + (t.to - t.from) * e;
  }
  const auto& waypoints = s->waypoints;
  const float span = progress * static_cast<float>(waypoints.size() - 1);
  const std::size_t i = std::min(static_cast<std::size_t>(span), waypoints.size() - 2);
  const Vec3 offset = lerp(waypoints[i], waypoints[i + 1], span - static_cast<float>(i));
  return s->snapping ? roundVec(t.from + offset) : t.from + offset;
}

const TweenAccess& localPositionAccess();

// Local position, what most tweens move, is written inline; the changes it
// makes are counted in `held` (Transform::addChanges).
void write(const TweenStep& t, Vec3 v, std::uint64_t& held) {
  if (t.access == &localPositionAccess()) static_cast<Transform*>(t.target)->setLocalPosition(v, held);
  else t.access->set(t.target, v.x, v.y, v.z);
}

Vec3 finalValue(const TweenStep& t) {
  if (t.shake) return t.from;
  const bool backwards = t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0;
  return backwards ? t.from : t.to;
}

}  // namespace

namespace {

Transform& asTransform(void* t) { return *static_cast<Transform*>(t); }
RectTransform& asRect(void* t) { return *static_cast<RectTransform*>(t); }

template <class G>
Vec3 alphaOf(void* t) {
  return {static_cast<G*>(t)->color.a, 0, 0};
}
template <class G>
void setAlphaOf(void* t, float x, float, float) {
  static_cast<G*>(t)->color.a = x;
}

const TweenAccess kAnchorPos{[](void* t) { return Vec3(asRect(t).anchoredPosition()); },
                             [](void* t, float x, float y, float) { asRect(t).setAnchoredPosition({x, y}); }};
const TweenAccess kAnchorPosX{[](void* t) { return Vec3{asRect(t).anchoredPosition().x, 0, 0}; },
                              [](void* t, float x, float, float) {
                                Vec2 p = asRect(t).anchoredPosition();
                                asRect(t).setAnchoredPosition({x, p.y});
                              }};
const TweenAccess kAnchorPosY{[](void* t) { return Vec3{asRect(t).anchoredPosition().y, 0, 0}; },
                              [](void* t, float x, float, float) {
                                Vec2 p = asRect(t).anchoredPosition();
                                asRect(t).setAnchoredPosition({p.x, x});
                              }};
const TweenAccess kPosition{[](void* t) { return asTransform(t).position(); },
                            [](void* t, float x, float y, float z) { asTransform(t).setPosition({x, y, z}); }};
const TweenAccess kLocalPosition{[](void* t) { return asTransform(t).localPosition(); },
                                 [](void* t, float x, float y, float z) { asTransform(t).setLocalPosition({x, y, z}); }};
const TweenAccess kScale{[](void* t) { return asTransform(t).localScale(); },
                         [](void* t, float x, float y, float z) { asTransform(t).setLocalScale({x, y, z}); }};
const TweenAccess kScaleX{[](void* t) { return Vec3{asTransform(t).localScale().x, 0, 0}; },
                          [](void* t, float x, float, float) {
                            Vec3 s = asTransform(t).localScale();
                            asTransform(t).setLocalScale({x, s.y, s.z});
                          }};
const TweenAccess kScaleY{[](void* t) { return Vec3{asTransform(t).localScale().y, 0, 0}; },
                          [](void* t, float x, float, float) {
                            Vec3 s = asTransform(t).localScale();
                            asTransform(t).setLocalScale({s.x, x, s.z});
                          }};
const TweenAccess kRotation{[](void* t) { return asTransform(t).localEulerAngles(); },
                            [](void* t, float x, float y, float z) { asTransform(t).setLocalEulerAngles({x, y, z}); }};
const TweenAccess& localPositionAccess() { return kLocalPosition; }
const TweenAccess kSpriteAlpha{alphaOf<SpriteDisplay>, setAlphaOf<SpriteDisplay>};
const TweenAccess kGraphicAlpha{alphaOf<Graphic>, setAlphaOf<Graphic>};

float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

TweenHandle start(Tweens& tweens, LifeToken life, void* target, const TweenAccess& access,
                  Vec3 to, float duration) {
  auto s = std::make_shared<TweenState>();
  s->life = life;
  TweenStep step;
  step.target = target;
  step.access = &access;
  step.to = to;
  step.duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
  return tweens.add(std::move(s), step);
}

TweenHandle startOnTransform(Transform& t, const TweenAccess& access, Vec3 to, float duration) {
  return start(t.object().runtime().tweens(), t.object().lifeToken(), &t, access, to, duration);
}

template <class C>
TweenHandle startOnComponent(C& c, const TweenAccess& access, Vec3 to, float duration) {
  return start(c.runtime().tweens(), c.lifeToken(), &c, access, to, duration);
}

// The waypoints of a shake, drawn at once from the runtime's random source so
// that a seed reproduces the whole motion.
std::vector<Vec3> shakeWaypoints(Random& random, float duration, Vec3 strength, int vibrato, float randomness,
                                 bool fadeOut) {
  const int shakes = std::max(1, static_cast<int>(std::lround(std::max(0.f, duration) * static_cast<float>(std::max(0, vibrato)))));
  randomness = std::clamp(std::isfinite(randomness) ? randomness : 0.f, 0.f, 180.f);
  std::vector<Vec3> points;
  points.reserve(static_cast<std::size_t>(shakes) + 2);
  points.push_back({});
  float angle = random.range(0.f, 360.f);
  for (int i = 0; i < shakes; ++i) {
    if (i > 0) angle += 180.f + random.range(-randomness, randomness);
    const float decay = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(shakes) : 1.f;
    const float c = std::cos(angle * kPi / 180.f), s = std::sin(angle * kPi / 180.f);
    points.push_back(Vec3{c * strength.x, s * strength.y, c * strength.z} * decay);
  }
  points.push_back({});
  return points;
}

TweenHandle startShake(Transform& t, const TweenAccess& access, float duration, Vec3 strength, int vibrato,
                       float randomness, bool snapping, bool fadeOut) {
  auto s = std::make_shared<TweenState>();
  s->life = t.object().lifeToken();
  TweenStep step;
  step.target = &t;
  step.access = &access;
  step.duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
  step.ease = Ease::Linear;
  step.shake = true;
  // A calm shake still draws its waypoints, so every later random number is the one it would have been.
  Runtime& rt = t.object().runtime();
  s->waypoints = shakeWaypoints(rt.random(), step.duration, rt.calm() ? Vec3{} : strength, vibrato, randomness, fadeOut);
  s->snapping = snapping && !rt.calm();
  return rt.tweens().add(std::move(s), step);
}

}  // namespace

float applyEase(Ease ease, float t) {
  t = std::clamp(t, 0.f, 1.f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1;
      const float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::OutElastic:
      if (t <= 0 || t >= 1) return t;
      return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
  }
  return t;
}

// ---- handle ----

TweenHandle& TweenHandle::setDelay(float seconds) {
  if (auto s = state_.lock())
    if (TweenStep* t = s->step(); t && !t->begun)
      t->beginsAt = s->createdAt + static_cast<double>(std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f);
  return *this;
}

TweenHandle& TweenHandle::setEase(Ease ease) {
  if (auto s = state_.lock())
    if (TweenStep* t = s->step(); t && !t->shake) t->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
  if (auto s = state_.lock()) s->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::setLoops(int loops, LoopType type) {
  if (auto s = state_.lock())
    if (TweenStep* t = s->step()) {
      t->loops = loops < 0 ? -1 : std::max(1, loops);
      t->loopType = type;
    }
  return *this;
}

bool TweenHandle::active() const {
  auto s = state_.lock();
  TweenStep* t = s ? s->step() : nullptr;
  return t && !t->done && s->life.alive();
}

void TweenHandle::kill() {
  if (auto s = state_.lock())
    if (TweenStep* t = s->step()) t->done = true;
}

// ---- the set of tweens ----

Tweens::Tweens(FrameContext& frame) : frame_(frame) {}
Tweens::~Tweens() { clear(); }

TweenStep& Tweens::stepOf(const TweenState& state) { return steps_[state.index]; }

TweenHandle Tweens::add(std::shared_ptr<TweenState> state, const TweenStep& step) {
  state->createdAt = frame_.time.time;
  state->owner = this;
  state->index = steps_.size();
  steps_.push_back(step);
  steps_.back().life = state->life;
  steps_.back().beginsAt = state->createdAt;
  std::weak_ptr<TweenState> handle = state;
  states_.push_back(std::move(state));
  return TweenHandle(std::move(handle));
}

std::size_t Tweens::count() const {
  return static_cast<std::size_t>(
      std::count_if(steps_.begin(), steps_.end(), [](const TweenStep& t) { return !t.done && t.life.alive(); }));
}

void Tweens::clear() {
  for (auto& s : states_) s->owner = nullptr;
  steps_.clear();
  states_.clear();
}

namespace {
enum class Phase : std::uint8_t { Waiting, Finished, Running };

// floor(elapsed / duration), the pass a looping tween is in. Time only
// moves forwards, so the pass found last stands while elapsed stays clear
// below its end (by a margin far above the division's rounding); only
// then is the division made again.
// Gives pass times duration, what the pass's progress is measured from.
double passStartAt(TweenStep& t, double elapsed) {
  if (elapsed >= t.passFrom && elapsed < t.passUntil) return t.passStart;
  const double pass = std::floor(elapsed / t.duration);
  t.passOdd = static_cast<long long>(pass) % 2 == 1;
  t.passStart = pass * t.duration;
  t.passFrom = t.passStart * (1 + 1e-12);
  t.passUntil = (pass + 1) * t.duration * (1 - 1e-12);
  return t.passStart;
}

// Where a tween stands at `now`, and its progress there when running.
Phase phaseAt(TweenStep& t, double now, float& progress) {
  if (now + kTimeSlack < t.beginsAt) return Phase::Waiting;
  const double elapsed = std::max(0.0, now - t.beginsAt);
  const double total =
      t.loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(t.duration) * t.loops;
  if (t.duration <= 0 || elapsed + kTimeSlack >= total) return Phase::Finished;
  const bool once = t.loops == 1;
  const double passStart = once ? 0.0 : passStartAt(t, elapsed);
  progress = static_cast<float>((elapsed - passStart) / t.duration);
  if (!once && t.loopType == LoopType::Yoyo && t.passOdd) progress = 1 - progress;
  return Phase::Running;
}
}  // namespace

void Tweens::update() {
  const double now = frame_.time.time;
  // Tweens started by a completion callback join from the next frame on.
  const std::size_t existing = steps_.size();
  // A completion callback may change the tweens after it through their
  // handles, so each phase is worked out when its tween comes up (writing
  // values changes no phase).
  bool anyDone = false;
  std::uint64_t held = 0;  // the changes the inline writes made, added in before a callback and at the end
  constexpr std::size_t kAhead = 8;  // targets lie all over the heap: ask for them early
  for (std::size_t i = 0; i < existing && i < steps_.size(); ++i) {
    if (i + kAhead < steps_.size()) __builtin_prefetch(steps_[i + kAhead].target, 1);
    TweenStep& t = steps_[i];
    if (t.done) {
      anyDone = true;
      continue;
    }
    if (!t.life.alive()) {
      t.done = anyDone = true;
      continue;
    }
    float progress = 0;
    const Phase phase = phaseAt(t, now, progress);
    if (phase == Phase::Waiting) continue;
    if (!t.begun) {
      t.begun = true;
      t.from = t.access->get(t.target);
    }
    if (phase == Phase::Running) {
      write(t, valueAt(t, t.shake ? states_[i].get() : nullptr, progress), held);
      continue;
    }
    write(t, finalValue(t), held);
    t.done = anyDone = true;
    // The callback may start tweens (the arrays grow) or reach this one by its handle.
    if (states_[i]->onComplete) {
      Transform::addChanges(held);
      std::shared_ptr<TweenState> s = states_[i];
      frame_.faults.guard("tween completion", [&] { s->onComplete(); });
    }
  }
  Transform::addChanges(held);
  if (anyDone) squeeze();
}

void Tweens::squeeze() {
  std::size_t out = 0;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    if (steps_[i].done) {
      states_[i]->owner = nullptr;
      continue;
    }
    if (out != i) {
      steps_[out] = steps_[i];
      states_[out] = std::move(states_[i]);
    }
    states_[out]->index = out;
    ++out;
  }
  steps_.resize(out);
  states_.resize(out);
}

// ---- start functions ----

TweenHandle tweenAnchorPos(RectTransform& rect, Vec2 target, float duration) {
  return startOnComponent(rect, kAnchorPos, target, duration);
}
TweenHandle tweenAnchorPosX(RectTransform& rect, float x, float duration) {
  return startOnComponent(rect, kAnchorPosX, {x, 0, 0}, duration);
}
TweenHandle tweenAnchorPosY(RectTransform& rect, float y, float duration) {
  return startOnComponent(rect, kAnchorPosY, {y, 0, 0}, duration);
}
TweenHandle tweenMove(Transform& t, Vec3 target, float duration) {
  return startOnTransform(t, kPosition, target, duration);
}
TweenHandle tweenLocalMove(Transform& t, Vec3 target, float duration) {
  return startOnTransform(t, kLocalPosition, target, duration);
}
TweenHandle tweenScale(Transform& t, Vec3 target, float duration) {
  return startOnTransform(t, kScale, target, duration);
}
TweenHandle tweenScale(Transform& t, float target, float duration) {
  return startOnTransform(t, kScale, {target, target, target}, duration);
}
TweenHandle tweenScaleX(Transform& t, float target, float duration) {
  return startOnTransform(t, kScaleX, {target, 0, 0}, duration);
}
TweenHandle tweenScaleY(Transform& t, float target, float duration) {
  return startOnTransform(t, kScaleY, {target, 0, 0}, duration);
}
TweenHandle tweenFade(SpriteDisplay& d, float alpha, float duration) {
  return startOnComponent(d, kSpriteAlpha, {alpha, 0, 0}, duration);
}
TweenHandle tweenFade(Graphic& graphic, float alpha, float duration) {
  return startOnComponent(graphic, kGraphicAlpha, {alpha, 0, 0}, duration);
}

TweenHandle shakePosition(Transform& t, const ShakeDef& def) {
  const Vec3 v = def.strength.value;
  const Vec3 strength = def.strength.single ? Vec3{v.x, v.y, 0} : v;
  return startShake(t, kLocalPosition, def.duration, strength, def.vibrato, def.randomness, def.snapping, def.fadeOut);
}
TweenHandle shakeRotation(Transform& t, const ShakeDef& def) {
  const Vec3 v = def.strength.value;
  const Vec3 strength = def.strength.single ? Vec3{0, 0, v.z} : v;
  return startShake(t, kRotation, def.duration, strength, def.vibrato, def.randomness, def.snapping, def.fadeOut);
}
TweenHandle shakeScale(Transform& t, const ShakeDef& def) {
  const Vec3 v = def.strength.value;
  const Vec3 strength = def.strength.single ? Vec3{v.x, v.y, 0} : v;
  return startShake(t, kScale, def.duration, strength, def.vibrato, def.randomness, def.snapping, def.fadeOut);
}

}  // namespace engine
