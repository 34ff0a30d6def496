// Tweens and shakes: start values, easing, exact ends, side by side, targets
// that go away.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/sprite_display.h"
#include "engine/time/tweens.h"
#include "harness/harness.h"

using namespace engine;

namespace {

// One step at 60 frames a second, passed by the shake tests that look at the transform after each
// frame.
constexpr float kFrame = 1.f / 60.f;

class TweensTest : public ::testing::Test {
 protected:
  harness::Harness h;
  // obj is made from h and t from obj, so the order of these three members matters.
  SceneObject& obj = h->createObject("obj");
  Transform& t = obj.transform();
};

TEST(EaseTest, CurvesTable) {
  struct Case {
    Ease ease;
    const char* name;
    float mid;
  };
  // Out-back and out-elastic are already above 1 at half time, so an eased value must not be
  // clamped to the range 0 to 1.
  const Case cases[] = {
      {Ease::Linear, "linear", 0.5f},         {Ease::InQuad, "in-quad", 0.25f},
      {Ease::OutQuad, "out-quad", 0.75f},     {Ease::InOutQuad, "in-out-quad", 0.5f},
      {Ease::OutBack, "out-back", 1.0876975f}, {Ease::OutElastic, "out-elastic", 1.015625f},
      {Ease::OutBounce, "out-bounce", 0.765625f}, {Ease::InOutSine, "in-out-sine", 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(applyEase(c.ease, 0.f), 0.f) << c.name << " at 0";
    // Compared with a rounding tolerance, unlike the value at 0. Landing exactly on a target is
    // checked on the tweens themselves.
    EXPECT_FLOAT_EQ(applyEase(c.ease, 1.f), 1.f) << c.name << " at 1";
    EXPECT_NEAR(applyEase(c.ease, 0.5f), c.mid, 1e-5f) << c.name << " at 0.5";
  }
}

TEST_F(TweensTest, DefaultEaseIsOutQuad) {
  t.setLocalScale({0, 0, 0});
  tweenScale(t, 1.f, 1.f);

  h.frames(30);  // 0.5 s

  // Half way through, out-quad gives 1 - (1 - 0.5)^2 = 0.75. Checking z as well shows that the
  // single number scales more than x.
  EXPECT_NEAR(t.localScale().x, 0.75f, 1e-4f);
  EXPECT_NEAR(t.localScale().z, 0.75f, 1e-4f);
}

TEST_F(TweensTest, StartValueIsTakenWhenTheDelayEnds) {
  tweenLocalMove(t, {10, 0, 0}, 1.f).setDelay(0.5f).setEase(Ease::Linear);

  h.frames(15);  // 0.25 s: still waiting
  EXPECT_EQ(t.localPosition().x, 0.f);
  t.setLocalPosition({4, 0, 0});
  h.frames(15);  // 0.5 s: begins from 4
  EXPECT_NEAR(t.localPosition().x, 4.f, 1e-4f);
  h.frames(30);  // 1.0 s: half way
  // From 4 to 10, half way is 7. A start value taken when the tween was created would have been 0
  // and given 5.
  EXPECT_NEAR(t.localPosition().x, 7.f, 1e-3f);
  h.frames(30);  // 1.5 s: done

  EXPECT_EQ(t.localPosition(), (Vec3{10, 0, 0}));
}

TEST_F(TweensTest, LastStepLandsExactlyOnTheTarget) {
  struct Case {
    Ease ease;
    float from, to, duration;
  };
  // Many of these pairs have no exact float form, so from + (to - from) can miss the target by a
  // rounding step. The negative targets and the curves that overshoot go through the same check.
  const Case cases[] = {
      {Ease::OutQuad, 0.1f, 0.3f, 0.1f},     {Ease::Linear, -2094.f, 0.f, 0.5f},
      {Ease::InQuad, 1.f, 1.15f, 1.f},       {Ease::InOutQuad, 0.3f, -0.7f, 1.f / 3.f},
      {Ease::OutBack, 5.f, 0.17f, 0.25f},    {Ease::OutElastic, 0.f, 1.2f, 0.7f},
      {Ease::OutBounce, 9.99f, 0.01f, 0.3f}, {Ease::InOutSine, -1200.f, -100.f, 0.5f},
  };
  int i = 0;
  for (const Case& c : cases) {
    SceneObject& o = h->createObject("case" + std::to_string(i++));
    o.transform().setLocalPosition({c.from, c.from, 0});
    tweenLocalMove(o.transform(), {c.to, c.to, 0}, c.duration).setEase(c.ease);
    h.step(c.duration + 0.1);
    // Compares without tolerance: the end must be the given value itself and not a result of the
    // easing formula.
    EXPECT_EQ(o.transform().localPosition().x, c.to) << "ease " << static_cast<int>(c.ease) << " from " << c.from;
  }
  EXPECT_EQ(h->tweens().count(), 0u);
}

TEST_F(TweensTest, AlphaTweensOnSpritesAndImagesAreNotClamped) {
  auto& sprite = obj.addComponent<SpriteDisplay>();
  auto& image = h->createObject("img").addComponent<Image>();
  sprite.color.a = 0;

  tweenFade(sprite, 255.f, 2.f);
  tweenFade(image, 0.f, 1.f);
  h.step(1.0);
  EXPECT_EQ(image.color.a, 0.f);
  // Half way through a fade from 0 to 255 the alpha is far beyond 1, so neither the tween nor the
  // component may limit it to 1.
  EXPECT_GT(sprite.color.a, 1.f);
  h.step(1.0);

  EXPECT_EQ(sprite.color.a, 255.f);
}

TEST_F(TweensTest, AnchoredPositionTweenAfterDelay) {
  auto& rect = obj.addComponent<RectTransform>();
  rect.setAnchoredPosition({0, 1100});

  tweenAnchorPos(rect, {0, -100}, 0.5f).setDelay(0.15f);
  // 0.1 s lies inside the 0.15 s delay, so nothing has been written yet. The next step goes past
  // the end at 0.65 s.
  h.step(0.1);
  EXPECT_EQ(rect.anchoredPosition(), (Vec2{0, 1100}));
  h.step(0.6);

  EXPECT_EQ(rect.anchoredPosition(), (Vec2{0, -100}));
}

TEST_F(TweensTest, SingleAxisScaleTweensRunSideBySide) {
  t.setLocalScale({1, 1, 7});

  tweenScaleX(t, 1.15f, 1.f);
  tweenScaleY(t, 1.2f, 1.f);
  h.step(1.0);

  // The tweens must write just their own axis. If they wrote whole vectors, the later one would
  // overwrite the x of the other, and z would be at risk too.
  EXPECT_EQ(t.localScale(), (Vec3{1.15f, 1.2f, 7}));
}

TEST_F(TweensTest, PopShrinksThenGrowsFromWhereTheFirstLeftOff) {
  // The pop of a button: to 0 over 0.1 s, and to 1 over 1 s after 0.1 s.
  tweenScale(t, Vec3{0, 0, 0}, 0.1f);
  // Its start value is taken when the delay runs out, in the same frame the shrink ends. The
  // shrink was created first and writes first, so the growth begins from 0 and not from the scale
  // at the time of this call.
  tweenScale(t, Vec3{1, 1, 1}, 1.f).setDelay(0.1f);

  h.frames(6);  // 0.1 s: the growth begins from where the shrink ended
  EXPECT_NEAR(t.localScale().x, 0.f, 1e-5f);
  h.frames(30);  // half of the growth
  // 0.5 s into the growth, the default out-quad stands at 0.75.
  EXPECT_NEAR(t.localScale().x, 0.75f, 1e-3f);
  h.frames(30);

  EXPECT_EQ(t.localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweensTest, LaterTweenOnTheSameValueWritesLast) {
  tweenLocalMove(t, {10, 0, 0}, 1.f);
  // Both tweens keep running; the second doesn't replace the first. They write in order of
  // creation, so the sign of x tells whose value stays.
  tweenLocalMove(t, {-10, 0, 0}, 1.f);

  h.frames(30);
  EXPECT_LT(t.localPosition().x, 0.f);
  h.frames(30);

  // Both end in this frame, and the first one's 10 is overwritten by -10.
  EXPECT_EQ(t.localPosition().x, -10.f);
}

TEST_F(TweensTest, TweenEndsSilentlyWithItsTarget) {
  SceneObject& other = h->createObject("other");
  bool completed = false;
  tweenMove(obj.transform(), {5, 5, 0}, 1.f).onComplete([&] { completed = true; });
  tweenMove(other.transform(), {1, 0, 0}, 1.f);
  auto& sprite = other.addComponent<SpriteDisplay>();
  tweenFade(sprite, 0.f, 1.f);
  h.step(0.5);

  h->destroy(obj);
  // Destroys just the sprite. Its fade must end, while the move on the same object's transform
  // runs on to its target.
  h->destroy(sprite);
  h.step(1.0);

  // Losing the target is not a completion, so the callback is dropped with the tween.
  EXPECT_FALSE(completed);
  EXPECT_EQ(other.transform().position(), (Vec3{1, 0, 0}));
  EXPECT_EQ(h->tweens().count(), 0u);
}

TEST_F(TweensTest, CompletionRunsOnceInsideTheFaultBoundary) {
  h.expectFaults();
  int calls = 0;
  tweenLocalMove(t, {1, 0, 0}, 0.2f).onComplete([&] {
    ++calls;
    // Thrown while the tweens are being updated. It must neither stop the tween on the other
    // object nor leave this one in place to complete again in the next frame.
    throw std::runtime_error("broken callback");
  });
  SceneObject& other = h->createObject("other");
  // Lasts longer than the first tween, so it still has 0.3 s to go after the throw.
  tweenLocalMove(other.transform(), {2, 0, 0}, 0.5f);

  h.step(1.0);

  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(h.loggedContaining("broken callback"));
  EXPECT_EQ(other.transform().localPosition().x, 2.f);
}

TEST_F(TweensTest, CallbackMayStartTheNextTween) {
  // The callback adds a tween during the update that is ending this one, so the list of tweens
  // must stand growing in the middle of a pass.
  tweenLocalMove(t, {1, 0, 0}, 0.5f).onComplete([&] { tweenLocalMove(t, {3, 0, 0}, 0.5f); });

  h.step(0.5);
  // Still exactly 1: the tween just started has not moved the transform within the same update.
  EXPECT_EQ(t.localPosition().x, 1.f);
  h.step(0.6);

  EXPECT_EQ(t.localPosition().x, 3.f);
}

TEST_F(TweensTest, YoyoLoopsComeBack) {
  // Two loops make one trip out and one back, 0.5 s for either leg.
  tweenLocalMove(t, {2, 0, 0}, 0.5f).setLoops(2, LoopType::Yoyo).setEase(Ease::Linear);

  h.step(0.5);
  EXPECT_NEAR(t.localPosition().x, 2.f, 1e-3f);
  h.step(0.25);
  // 0.75 s is half way through the return leg. The end at 1.0 s is the start value, not the
  // target.
  EXPECT_NEAR(t.localPosition().x, 1.f, 1e-3f);
  h.step(0.5);

  EXPECT_EQ(t.localPosition().x, 0.f);
}

TEST_F(TweensTest, KilledTweenStopsWhereItIs) {
  TweenHandle tw = tweenLocalMove(t, {10, 0, 0}, 1.f);
  h.step(0.5);
  float at = t.localPosition().x;

  tw.kill();
  h.step(1.0);

  // Killing neither jumps to the end value nor goes back to the start.
  EXPECT_EQ(t.localPosition().x, at);
  EXPECT_FALSE(tw.active());
}

// Counts what it hears and where its transform stood then.
struct MoveWatcher : TransformWatcher {
  explicit MoveWatcher(Transform& watched) : t(watched) {}
  void transformChanged() override {
    ++heard;
    // Reads the world position during the notification, so the new value must already be in place
    // when watchers are told.
    lastX = t.position().x;
  }
  Transform& t;
  int heard = 0;
  float lastX = 0;
};

TEST_F(TweensTest, WatchersHearEveryTweenedMoveOfTheirTransformOrAnAncestor) {
  SceneObject& child = h->createObject("child");
  // The child has no offset of its own, so its world x equals the parent's and lastX can be
  // compared with t directly.
  child.transform().setParent(&t, false);
  MoveWatcher own(t), below(child.transform());
  t.addWatcher(own);
  child.transform().addWatcher(below);
  tweenLocalMove(t, {6, 0, 0}, 0.5f).setEase(Ease::Linear);

  h.frames(15);

  // One notification for one tweened frame: none left out, none doubled.
  EXPECT_EQ(own.heard, 15);
  EXPECT_EQ(below.heard, 15);
  EXPECT_EQ(own.lastX, t.localPosition().x);
  EXPECT_EQ(below.lastX, t.localPosition().x);
  // The watchers are locals and go before the fixture's harness does, so the transforms must let
  // go of them here.
  t.removeWatcher(own);
  child.transform().removeWatcher(below);
}

TEST_F(TweensTest, ChangeCountIncludesEveryEarlierMoveWhenACompletionRuns) {
  SceneObject& before = h->createObject("before");
  SceneObject& after = h->createObject("after");
  tweenLocalMove(before.transform(), {1, 0, 0}, 2.f);
  std::uint64_t atStart = 0, seen = 0;
  // Captures by reference, so it subtracts the atStart set after frame 29 and not the 0 it holds
  // now.
  tweenLocalMove(t, {1, 0, 0}, 0.5f).onComplete([&] { seen = Transform::changes() - atStart; });
  tweenLocalMove(after.transform(), {1, 0, 0}, 2.f);
  h.frames(29);
  atStart = Transform::changes();

  h.frame();  // 0.5 s: the middle tween ends

  // The tweens run in order of creation and the callback comes straight after its own tween's last
  // write. The third tween has not moved yet, and its write brings the total to 3 after the frame.
  EXPECT_EQ(seen, 2u);  // the earlier tween's move and the ending tween's last one
  EXPECT_EQ(Transform::changes() - atStart, 3u);
  EXPECT_EQ(t.localPosition().x, 1.f);
}

// ---- shakes ----

struct ShakeCase {
  const char* name;
  // Plain function pointers are enough, as the lambdas in the table capture nothing.
  TweenHandle (*start)(Transform&, bool fadeOut);
  Vec3 (*read)(const Transform&);
  // The furthest the value may go from its start on each axis. A single number as strength acts on
  // x and y for a position and on z for a rotation.
  Vec3 strength;
};

const ShakeCase kShakes[] = {
    {"position",
     [](Transform& t, bool f) {
       return shakePosition(
           t, {.duration = 1.f, .strength = 2.f, .vibrato = 10, .randomness = 90, .snapping = false, .fadeOut = f});
     },
     [](const Transform& t) { return t.localPosition(); },
     {2, 2, 0}},
    {"rotation",
     [](Transform& t, bool f) {
       return shakeRotation(
           t, {.duration = 1.f, .strength = 200.f, .vibrato = 10, .randomness = 90, .snapping = false, .fadeOut = f});
     },
     [](const Transform& t) { return t.localEulerAngles(); },
     {0, 0, 200}},
    {"scale",
     [](Transform& t, bool f) {
       return shakeScale(t, {.duration = 1.f,
                             .strength = Vec3{1, 0.5f, 0},
                             .vibrato = 10,
                             .randomness = 90,
                             .snapping = false,
                             .fadeOut = f});
     },
     [](const Transform& t) { return t.localScale(); },
     {1, 0.5f, 0}},
};

TEST_F(TweensTest, ShakesStayWithinStrengthAndEndAtTheStart) {
  for (const ShakeCase& c : kShakes) {
    SceneObject& o = h->createObject(c.name);
    o.transform().setLocalPosition({3, 4, 0});
    o.transform().setLocalEulerAngles({0, 0, 30});
    o.transform().setLocalScale({2, 2, 1});
    // Away from zero, so a shake that ended at zero instead of at its start would fail.
    const Vec3 origin = c.read(o.transform());
    c.start(o.transform(), true);

    Vec3 largest{};
    for (int f = 0; f < 60; ++f) {
      h.frame(kFrame);
      // The angle must read back as it was written. From 30, a shake of -40 gives -10; folded into
      // 0 to 360 it would read 350, which is 320 away and over the limit of 200.
      const Vec3 d = c.read(o.transform()) - origin;
      ASSERT_LE(std::fabs(d.x), c.strength.x + 1e-4f) << c.name << " frame " << f;
      ASSERT_LE(std::fabs(d.y), c.strength.y + 1e-4f) << c.name << " frame " << f;
      ASSERT_LE(std::fabs(d.z), c.strength.z + 1e-4f) << c.name << " frame " << f;
      largest = {std::max(largest.x, std::fabs(d.x)), std::max(largest.y, std::fabs(d.y)),
                 std::max(largest.z, std::fabs(d.z))};
    }
    // One frame past the 1 s duration, so that rounding in the summed steps can't leave the shake
    // unfinished. The comparison that follows is exact.
    h.frame(kFrame);

    EXPECT_EQ(c.read(o.transform()), origin) << c.name;
    // The small floor avoids 0/0 on an axis without strength; an axis that stayed put then counts
    // as 0.
    const float biggest = std::max({largest.x / std::max(c.strength.x, 1e-6f), largest.y / std::max(c.strength.y, 1e-6f),
                                    largest.z / std::max(c.strength.z, 1e-6f)});
    EXPECT_GT(biggest, 0.5f) << c.name << " hardly moved";
  }
}

TEST_F(TweensTest, RotationShakeWithAFloatTurnsAboutZOnly) {
  t.setLocalEulerAngles({0, 0, 10});
  // The single number must become a turn about z alone. The options not named here keep their
  // default values.
  shakeRotation(t, {.duration = 1.f, .strength = 200.f});

  bool turned = false;
  // Stops one frame short of the end, where the angle goes back to 10.
  for (int f = 0; f < 59; ++f) {
    h.frame(kFrame);
    EXPECT_EQ(t.localEulerAngles().x, 0.f);
    EXPECT_EQ(t.localEulerAngles().y, 0.f);
    turned |= t.localEulerAngles().z != 10.f;
  }

  EXPECT_TRUE(turned);
}

TEST_F(TweensTest, FadeOutShrinksTheLastShakes) {
  struct Case {
    bool fadeOut;
    bool expectSmallEnd;
  };
  // The steady case shows that the limit is passed because of the fade, not because late shakes
  // happen to be small.
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SceneObject& o = h->createObject(c.fadeOut ? "fade" : "steady");
    shakePosition(
        o.transform(),
        {.duration = 1.f, .strength = 10.f, .vibrato = 10, .randomness = 90, .snapping = false, .fadeOut = c.fadeOut});

    float lateLargest = 0;
    for (int f = 1; f <= 60; ++f) {
      h.frame(kFrame);
      // Frame 60 is left out because the shake puts the start position back there.
      if (f >= 48 && f < 60) {  // 0.8 s to just before the end
        Vec3 p = o.transform().localPosition();
        lateLargest = std::max({lateLargest, std::fabs(p.x), std::fabs(p.y)});
      }
    }

    if (c.expectSmallEnd)
      EXPECT_LE(lateLargest, 3.0f + 1e-3f) << "with fade-out the last shakes stay under 30% of the strength";
    else
      EXPECT_GT(lateLargest, 6.0f) << "without fade-out the last shakes keep their strength";
  }
}

TEST_F(TweensTest, WithoutRandomnessEachShakeGoesOppositeToThePrevious) {
  // 10 shakes in 1 s make 11 segments; 110 frames a second sample each waypoint.
  const float dt = 1.f / 110.f;
  shakePosition(
      t, {.duration = 1.f, .strength = 1.f, .vibrato = 10, .randomness = 0, .snapping = false, .fadeOut = false});

  std::vector<Vec3> points;
  for (int f = 1; f <= 30; ++f) {
    h.frame(dt);
    // 110 frames over 11 segments is 10 frames a segment, so frames 10, 20 and 30 fall on the
    // first three waypoints. In between, the position is on its way and has no simple opposite.
    if (f % 10 == 0) points.push_back(t.localPosition());
  }

  ASSERT_EQ(points.size(), 3u);
  for (int i = 1; i < 3; ++i) {
    EXPECT_NEAR(points[i].x, -points[i - 1].x, 1e-3f) << "waypoint " << i;
    EXPECT_NEAR(points[i].y, -points[i - 1].y, 1e-3f) << "waypoint " << i;
    // With fade-out off, the waypoints stay at the full strength of 1.
    EXPECT_NEAR(points[i].length(), 1.f, 1e-3f) << "waypoint " << i;
  }
}

TEST_F(TweensTest, SnappingWritesWholeUnits) {
  // Fractional on purpose: the values written during the shake must be whole, yet the start has to
  // come back unrounded.
  t.setLocalPosition({3.25f, -1.5f, 0});
  shakePosition(
      t, {.duration = 1.f, .strength = 100.f, .vibrato = 10, .randomness = 90, .snapping = true, .fadeOut = true});

  // 59 frames, as the 60th may already write the fractional start.
  for (int f = 0; f < 59; ++f) {
    h.frame(kFrame);
    const Vec3 p = t.localPosition();
    ASSERT_EQ(p.x, std::round(p.x)) << "frame " << f;
    ASSERT_EQ(p.y, std::round(p.y)) << "frame " << f;
  }
  h.step(0.1);

  EXPECT_EQ(t.localPosition(), (Vec3{3.25f, -1.5f, 0}));
}

TEST_F(TweensTest, ShakesRepeatWithTheSeed) {
  // Each run builds its own harness, so the random source starts afresh from the seed and the
  // draws of one run don't shift those of the next.
  auto run = [](std::uint64_t seed) {
    harness::HarnessConfig config;
    config.seed = seed;
    harness::Harness hh(config);
    Transform& tt = hh->createObject("o").transform();
    shakePosition(tt, {.duration = 1.f, .strength = 5.f});
    std::vector<float> xs;
    for (int f = 0; f < 30; ++f) {
      hh.frame(kFrame);
      xs.push_back(tt.localPosition().x);
    }
    return xs;
  };

  // The lists are compared exactly, frame by frame, so the shake must take its randomness from the
  // seeded source alone.
  EXPECT_EQ(run(4), run(4));
  EXPECT_NE(run(4), run(5));
}

}  // namespace
