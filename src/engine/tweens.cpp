/*
 * Animates positions, scales, rotations and alphas over game time, and shakes transforms. A start
 * function packs the target, its accessor and the end value into a shared state, which the
 * runtime's set of tweens owns, while the caller gets a handle holding a weak reference. Once per
 * update the set reads the clock, captures the start value when the delay has passed, writes the
 * value for the elapsed time and drops what has finished. Options such as the delay are therefore
 * chained on the handle before the first update that begins the tween. Targets are raw pointers,
 * guarded by a life token that is checked before each access.
 */
#include "engine/tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/graphic.h"
#include "engine/random.h"
#include "engine/rect_transform.h"
#include "engine/frame_context.h"
#include "engine/runtime.h"
#include "engine/scene_object.h"
#include "engine/sprite_display.h"

namespace engine {

namespace {

// Game time is summed from float frame steps; this absorbs their rounding so
// that a delay or duration of whole frames ends on the frame it should.
constexpr double kTimeSlack = 1e-6;
// Turns the degrees of a shake angle into radians and shapes the sine and elastic eases.
constexpr float kPi = 3.14159265358979f;

}  // namespace

// How a tween reads and writes its value. Every value travels as a Vec3; a
// single-axis or alpha tween uses x only and leaves the rest untouched.
struct TweenAccess {
  // The pointer must really be of the type the accessor casts to, since void* carries no check;
  // each start function pairs a matching target and accessor.
  Vec3 (*get)(void* target);
  void (*set)(void* target, Vec3 value);
};

// Everything one tween needs between updates. The set holds the owning reference, so handles
// expire once the tween is erased.
struct TweenState {
  std::shared_ptr<LifeToken> life;  // the target's; the tween ends with it
  void* target = nullptr;
  // Points at one of the constants below, which live as long as the program, so nothing has to own
  // it.
  const TweenAccess* access = nullptr;
  // The start value stays zero until the tween begins; a shake leaves the end value at zero and
  // does not use it.
  Vec3 from{}, to{};
  // Game time in seconds when the tween joined the set; the delay counts from here.
  double createdAt = 0;
  float delay = 0;
  float duration = 0;
  Ease ease = Ease::OutQuad;
  // Passes to play; -1 repeats until the tween is killed, cleared or loses its target.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  // Set once the start value has been captured; from then on the delay is fixed.
  bool begun = false;
  // Marks the tween for removal; the erase itself waits for the end of an update, so that indexes
  // stay valid during the loop.
  bool done = false;
  std::function<void()> onComplete;
  // A shake: offsets from the start value at evenly spaced moments, the
  // first and last zero. Empty for an ordinary tween.
  std::vector<Vec3> waypoints;
  bool snapping = false;

  Vec3 valueAt(float progress) const;
  Vec3 finalValue() const;
};

namespace {

Transform& asTransform(void* t) { return *static_cast<Transform*>(t); }
RectTransform& asRect(void* t) { return *static_cast<RectTransform*>(t); }

template <class G>
Vec3 alphaOf(void* t) {
  return {static_cast<G*>(t)->color.a, 0, 0};
}
template <class G>
void setAlphaOf(void* t, Vec3 v) {
  static_cast<G*>(t)->color.a = v.x;
}

const TweenAccess kAnchorPos{[](void* t) { return Vec3(asRect(t).anchoredPosition()); },
                             [](void* t, Vec3 v) { asRect(t).setAnchoredPosition(v.xy()); }};
// The other axis is read back at each write, so separate x and y tweens can run on one rectangle
// without undoing each other.
const TweenAccess kAnchorPosX{[](void* t) { return Vec3{asRect(t).anchoredPosition().x, 0, 0}; },
                              [](void* t, Vec3 v) {
                                Vec2 p = asRect(t).anchoredPosition();
                                asRect(t).setAnchoredPosition({v.x, p.y});
                              }};
const TweenAccess kAnchorPosY{[](void* t) { return Vec3{asRect(t).anchoredPosition().y, 0, 0}; },
                              [](void* t, Vec3 v) {
                                Vec2 p = asRect(t).anchoredPosition();
                                asRect(t).setAnchoredPosition({p.x, v.x});
                              }};
const TweenAccess kPosition{[](void* t) { return asTransform(t).position(); },
                            [](void* t, Vec3 v) { asTransform(t).setPosition(v); }};
const TweenAccess kLocalPosition{[](void* t) { return asTransform(t).localPosition(); },
                                 [](void* t, Vec3 v) { asTransform(t).setLocalPosition(v); }};
// Writes all three axes, so it overrides a single-axis scale tween that ran earlier in the same
// update.
const TweenAccess kScale{[](void* t) { return asTransform(t).localScale(); },
                         [](void* t, Vec3 v) { asTransform(t).setLocalScale(v); }};
const TweenAccess kScaleX{[](void* t) { return Vec3{asTransform(t).localScale().x, 0, 0}; },
                          [](void* t, Vec3 v) {
                            Vec3 s = asTransform(t).localScale();
                            asTransform(t).setLocalScale({v.x, s.y, s.z});
                          }};
const TweenAccess kScaleY{[](void* t) { return Vec3{asTransform(t).localScale().y, 0, 0}; },
                          [](void* t, Vec3 v) {
                            Vec3 s = asTransform(t).localScale();
                            asTransform(t).setLocalScale({s.x, v.x, s.z});
                          }};
const TweenAccess kRotation{[](void* t) { return asTransform(t).localEulerAngles(); },
                            [](void* t, Vec3 v) { asTransform(t).setLocalEulerAngles(v); }};
const TweenAccess kSpriteAlpha{alphaOf<SpriteDisplay>, setAlphaOf<SpriteDisplay>};
const TweenAccess kGraphicAlpha{alphaOf<Graphic>, setAlphaOf<Graphic>};

// Four parabolas that share one curvature and each end at 1, the later ones with a higher floor.
// For t = 0.5 the second applies: t becomes about -0.045 and the result is 0.7656.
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

Vec3 roundVec(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// Builds the state of an ordinary tween. A negative or non-finite duration becomes 0, which makes
// the tween jump to its end at its first update after the delay. The accessor is kept by address
// and must outlive the tween.
TweenHandle start(Tweens& tweens, const std::shared_ptr<LifeToken>& life, void* target, const TweenAccess& access,
                  Vec3 to, float duration) {
  auto s = std::make_shared<TweenState>();
  s->life = life;
  s->target = target;
  s->access = &access;
  s->to = to;
  s->duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
  return tweens.add(std::move(s));
}

// A transform is guarded by the life token of its object, whereas a component tween uses the
// component's own token.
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
  // Half a second at vibrato 10 gives 5 shakes, hence 7 points with the two zero ends. At least
  // one shake is made, even for a zero duration or vibrato.
  const int shakes = std::max(1, static_cast<int>(std::lround(std::max(0.f, duration) * static_cast<float>(std::max(0, vibrato)))));
  // Non-finite input counts as 0, because clamp would let NaN through into every later angle.
  randomness = std::clamp(std::isfinite(randomness) ? randomness : 0.f, 0.f, 180.f);
  std::vector<Vec3> points;
  points.reserve(static_cast<std::size_t>(shakes) + 2);
  points.push_back({});
  float angle = random.range(0.f, 360.f);
  for (int i = 0; i < shakes; ++i) {
    // Each offset points roughly opposite the one before, off by at most the randomness in
    // degrees. With 0 the motion swings back and forth along one line.
    if (i > 0) angle += 180.f + random.range(-randomness, randomness);
    // With 5 shakes the factors are 1, 0.8, 0.6, 0.4 and 0.2, and the closing zero point completes
    // the fade.
    const float decay = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(shakes) : 1.f;
    const float c = std::cos(angle * kPi / 180.f), s = std::sin(angle * kPi / 180.f);
    // x and z share the cosine, so a shake around z alone still swings between both signs.
    points.push_back(Vec3{c * strength.x, s * strength.y, c * strength.z} * decay);
  }
  points.push_back({});
  return points;
}

TweenHandle startShake(Transform& t, const TweenAccess& access, float duration, Vec3 strength, int vibrato,
                       float randomness, bool snapping, bool fadeOut) {
  auto s = std::make_shared<TweenState>();
  s->life = t.object().lifeToken();
  s->target = &t;
  s->access = &access;
  s->duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
  // Shakes are evaluated straight from their waypoints and never pass through an ease; the handle
  // refuses to change this value.
  s->ease = Ease::Linear;
  // A calm shake still draws its waypoints, so every later random number is the one it would have been.
  Runtime& rt = t.object().runtime();
  s->waypoints = shakeWaypoints(rt.random(), s->duration, rt.calm() ? Vec3{} : strength, vibrato, randomness, fadeOut);
  // Rounding is dropped for a calm shake as well, otherwise a start value of 1.4 would jump to 1
  // although every offset is zero.
  s->snapping = snapping && !rt.calm();
  return rt.tweens().add(std::move(s));
}

}  // namespace

// Maps progress to the blend factor between start and end. Input is clamped to 0..1, but the
// result may leave that range: OutBack gives about 1.088 at 0.5.
float applyEase(Ease ease, float t) {
  t = std::clamp(t, 0.f, 1.f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // Two parabolas that meet at 0.5; for t = 0.75 the second gives 1 - 0.5 * 0.5 / 2 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1;
      const float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::OutElastic:
      // The formula gives about 1.0005 at t = 1, so the ends are returned as they are to land
      // exactly.
      if (t <= 0 || t >= 1) return t;
      return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
  }
  return t;
}

Vec3 TweenState::valueAt(float progress) const {
  if (waypoints.empty()) return from + (to - from) * applyEase(ease, progress);
  const float span = progress * static_cast<float>(waypoints.size() - 1);
  // Capped at the last but one point, so that i + 1 stays in range when a backwards pass starts at
  // progress 1.
  const std::size_t i = std::min(static_cast<std::size_t>(span), waypoints.size() - 2);
  const Vec3 offset = lerp(waypoints[i], waypoints[i + 1], span - static_cast<float>(i));
  // Snapping rounds the finished value, not the offset, so the result is whole even when the start
  // value is not.
  return snapping ? roundVec(from + offset) : from + offset;
}

// What is written at the end. A shake returns to its exact, unrounded start; a yoyo with an even
// number of passes also ends where it began, so 2 loops give the start and 3 the end value.
Vec3 TweenState::finalValue() const {
  if (!waypoints.empty()) return from;
  const bool backwards = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
  return backwards ? from : to;
}

// ---- handle ----

TweenHandle& TweenHandle::setDelay(float seconds) {
  // Replaces an earlier delay instead of adding to it, and has no effect once the tween has begun
  // or its state is gone.
  if (auto s = state_.lock(); s && !s->begun) s->delay = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f;
  return *this;
}

TweenHandle& TweenHandle::setEase(Ease ease) {
  if (auto s = state_.lock(); s && s->waypoints.empty()) s->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
  // There is one callback per tween, so a second call replaces the first.
  if (auto s = state_.lock()) s->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::setLoops(int loops, LoopType type) {
  if (auto s = state_.lock()) {
    // Any negative count means endless, and 0 is raised to 1 so that the tween plays at least
    // once.
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    s->loopType = type;
  }
  return *this;
}

bool TweenHandle::active() const {
  auto s = state_.lock();
  return s && !s->done && s->life->alive;
}

// Stops the tween where it is: the end value is not written and the callback does not run. The
// next update removes it.
void TweenHandle::kill() {
  if (auto s = state_.lock()) s->done = true;
}

// ---- the set of tweens ----

Tweens::Tweens(FrameContext& frame) : frame_(frame) {}
Tweens::~Tweens() = default;

TweenHandle Tweens::add(std::shared_ptr<TweenState> state) {
  // The start value is not read yet; that waits until the delay is over, so changes made to the
  // target meanwhile are kept.
  state->createdAt = frame_.time.time;
  std::weak_ptr<TweenState> handle = state;
  tweens_.push_back(std::move(state));
  return TweenHandle(std::move(handle));
}

std::size_t Tweens::count() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](auto& s) { return !s->done && s->life->alive; }));
}

void Tweens::clear() {
  // Marked before the list is emptied, because an update in progress may still hold a state, whose
  // handles must then report it inactive.
  for (auto& s : tweens_) s->done = true;
  tweens_.clear();
}

void Tweens::update() {
  const double now = frame_.time.time;
  // Tweens started by a completion callback join from the next frame on.
  const std::size_t existing = tweens_.size();
  // The second bound stops the loop when a completion callback has cleared the set.
  for (std::size_t i = 0; i < existing && i < tweens_.size(); ++i) {
    // An owning copy, not a reference: a callback may add tweens, which can reallocate the vector,
    // or clear it, which would otherwise destroy the state in use.
    std::shared_ptr<TweenState> s = tweens_[i];
    if (s->done) continue;
    if (!s->life->alive) {
      s->done = true;
      continue;
    }
    const double beginsAt = s->createdAt + s->delay;
    if (now + kTimeSlack < beginsAt) continue;
    if (!s->begun) {
      s->begun = true;
      // Read at the first update after the delay, so the tween starts from wherever the target is
      // by then.
      s->from = s->access->get(s->target);
    }
    const double elapsed = std::max(0.0, now - beginsAt);
    const double total =
        s->loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(s->duration) * s->loops;
    // The duration test comes first so that a zero duration ends even an endless tween and never
    // reaches the divisions below.
    if (s->duration <= 0 || elapsed + kTimeSlack >= total) {
      s->access->set(s->target, s->finalValue());
      // Set before the callback runs, so the handle already reads as inactive inside it.
      s->done = true;
      if (s->onComplete) frame_.faults.guard("tween completion", [&] { s->onComplete(); });
      continue;
    }
    const double pass = std::floor(elapsed / s->duration);
    float progress = static_cast<float>((elapsed - pass * s->duration) / s->duration);
    // For a duration of 2 and 2.5 seconds elapsed, pass is 1 and progress 0.25; the odd pass runs
    // backwards, giving 0.75.
    if (s->loopType == LoopType::Yoyo && static_cast<long long>(pass) % 2 == 1) progress = 1 - progress;
    s->access->set(s->target, s->valueAt(progress));
  }
  std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return s->done; });
}

// ---- start functions ----

TweenHandle tweenAnchorPos(RectTransform& rect, Vec2 target, float duration) {
  return startOnComponent(rect, kAnchorPos, target, duration);
}
TweenHandle tweenAnchorPosX(RectTransform& rect, float x, float duration) {
  // A single-axis target travels in x, whichever axis the accessor then writes.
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
  // A single strength shakes in the plane of the screen and leaves depth alone.
  const Vec3 strength = def.strength.single ? Vec3{v.x, v.y, 0} : v;
  return startShake(t, kLocalPosition, def.duration, strength, def.vibrato, def.randomness, def.snapping, def.fadeOut);
}
TweenHandle shakeRotation(Transform& t, const ShakeDef& def) {
  const Vec3 v = def.strength.value;
  // A single strength turns around z only, the axis that rotates a flat picture within its plane.
  const Vec3 strength = def.strength.single ? Vec3{0, 0, v.z} : v;
  return startShake(t, kRotation, def.duration, strength, def.vibrato, def.randomness, def.snapping, def.fadeOut);
}
TweenHandle shakeScale(Transform& t, const ShakeDef& def) {
  const Vec3 v = def.strength.value;
  const Vec3 strength = def.strength.single ? Vec3{v.x, v.y, 0} : v;
  return startShake(t, kScale, def.duration, strength, def.vibrato, def.randomness, def.snapping, def.fadeOut);
}

}  // namespace engine
