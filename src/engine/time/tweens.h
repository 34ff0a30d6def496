#pragma once
// Tweens: one value of one target animated from its value when the tween
// begins (after its delay) to a target value over a duration, in game time.
// Started and forgotten: the start functions below return a handle whose
// setters may be chained at once, e.g.
//   tweenAnchorPos(panel, {0, -100}, 0.5f).setDelay(0.15f);
// Several tweens on one value run side by side; the one created later writes
// last. A tween ends silently when its target is destroyed. The last step
// writes the target value exactly.
//
// Shakes move a value around its start along random waypoints and end on the
// start value exactly: `vibrato` waypoints per second, each in a direction
// within `randomness` degrees of the opposite of the previous one, at
// `strength` (shrinking linearly over the shake with fadeOut), joined by
// straight segments; with snapping the values written on the way are rounded
// to whole units. The runtime is 2D, so directions lie in the x-y plane: the
// x and y strengths scale the direction's components and a z strength
// follows the x component (a float rotation strength turns about z only).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct FrameContext;
class Transform;
class RectTransform;
class SpriteDisplay;
class Graphic;
struct TweenState;
struct TweenStep;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, OutElastic, OutBounce, InOutSine };
// Eased progress for t in [0, 1]; every curve maps 0 to 0 and 1 to 1.
float applyEase(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<TweenState> s) : state_(std::move(s)) {}

  // Seconds of game time from the start call to the moment the tween begins.
  TweenHandle& setDelay(float seconds);
  // Ignored by shakes.
  TweenHandle& setEase(Ease ease);
  // Runs once, after the last step, inside the runtime's fault boundary.
  TweenHandle& onComplete(std::function<void()> callback);
  // Plays the tween `loops` times in all (-1: for ever); Yoyo runs every
  // second pass backwards.
  TweenHandle& setLoops(int loops, LoopType type = LoopType::Restart);

  bool active() const;
  // Ends the tween where it is, without its completion callback.
  void kill();

 private:
  std::weak_ptr<TweenState> state_;
};

class Tweens {
 public:
  explicit Tweens(FrameContext& frame);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // Step 7 of the frame: every tween whose delay has passed writes its value
  // for the current game time, in creation order.
  void update();
  // Ends every tween (scene unload ends those whose targets go).
  void clear();
  // Tweens still running or waiting for their delay.
  std::size_t count() const;

  // Internal: used by the start functions below and by the handles.
  TweenHandle add(std::shared_ptr<TweenState> state, const TweenStep& step);
  TweenStep& stepOf(const TweenState& state);

 private:
  // Drops the ended tweens, the rest keeping their order.
  void squeeze();
  // Running tweens in creation order: what a step reads, side by side in
  // one array (steps_), and beside it what a handle, a completion or a
  // shake needs (states_), at the same index.
  FrameContext& frame_;
  std::vector<TweenStep> steps_;
  std::vector<std::shared_ptr<TweenState>> states_;
};

TweenHandle tweenAnchorPos(RectTransform& rect, Vec2 target, float duration);
TweenHandle tweenAnchorPosX(RectTransform& rect, float x, float duration);
TweenHandle tweenAnchorPosY(RectTransform& rect, float y, float duration);
// World position.
TweenHandle tweenMove(Transform& transform, Vec3 target, float duration);
TweenHandle tweenLocalMove(Transform& transform, Vec3 target, float duration);
// Local scale; a float sets all three axes.
TweenHandle tweenScale(Transform& transform, Vec3 target, float duration);
TweenHandle tweenScale(Transform& transform, float target, float duration);
TweenHandle tweenScaleX(Transform& transform, float target, float duration);
TweenHandle tweenScaleY(Transform& transform, float target, float duration);
// Alpha of the colour of a sprite display or a UI graphic (image, raw image,
// text). Not clamped: a target above 1 draws as 1.
TweenHandle tweenFade(SpriteDisplay& display, float alpha, float duration);
TweenHandle tweenFade(Graphic& graphic, float alpha, float duration);

// A shake's strength: per axis, or one number that shakes x and y of a
// position or a scale and z of a rotation. Implicit, so a definition reads
// `.strength = 2.f` or `.strength = Vec3{1, 0.5f, 0}`.
struct ShakeStrength {
  ShakeStrength(float uniform) : single(true), value{uniform, uniform, uniform} {}
  ShakeStrength(Vec3 perAxis) : value(perAxis) {}

  bool single = false;
  Vec3 value;
};

// How a shake moves (see the top of this file); designated initializers name
// only what differs from the defaults, e.g. {.duration = 1.f, .strength = 100.f, .snapping = true}.
struct ShakeDef {
  float duration = 1;
  ShakeStrength strength = 1.f;
  int vibrato = 10;       // waypoints per second
  float randomness = 90;  // degrees
  bool snapping = false;
  bool fadeOut = true;
};

// Shakes of local position, local rotation (Euler degrees) and local scale.
TweenHandle shakePosition(Transform& transform, const ShakeDef& def);
TweenHandle shakeRotation(Transform& transform, const ShakeDef& def);
TweenHandle shakeScale(Transform& transform, const ShakeDef& def);

}  // namespace engine
