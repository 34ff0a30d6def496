/*
 * Checks three decorative motions by stepping the fixture's game time and reading transforms and
 * log lines back. The wave through the menu pictures is timed from the moment its scene was
 * loaded. The random shakes are judged by which of position, rotation and scale changed on an
 * object, and the camera shake by its logged steps and the distance between frames. For each
 * motion a calm-mode test expects nothing to move while the sequence, the random draws or the
 * countdown behind it carry on. The menu and camera fixtures load their scene in the constructor,
 * so those test bodies start with the motion already under way.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/time/random.h"
#include "playzone/motion/menu_animations.h"
#include "playzone/motion/random_animation.h"
#include "playzone/motion/shake_camera.h"
#include "playzone_fixture.h"

namespace playzone::test {
namespace {

class MenuAnimationsTest : public PlayzoneTest {
 protected:
  MenuAnimationsTest() {
    load([this](engine::Runtime& rt) {
      auto& ui = canvas(rt).object();
      Json images = Json::array();
      for (int i = 0; i < 9; ++i) {
        panel("Picture" + std::to_string(i), ui);
        images.push_back("Canvas/Picture" + std::to_string(i));
      }
      add<MenuAnimations>(object("Menu"), {{"Images", images}});
    });
    passStart = h->time().time;  // the pass began in the frame of the start
  }

  engine::Vec3 scaleOf(int k) { return h->find("Canvas/Picture" + std::to_string(k))->transform().localScale(); }
  // Steps to `seconds` after the pass began.
  void at(double seconds) {
    // Aiming a microsecond early keeps rounding in the summed frame times from costing an extra
    // frame, which a check on an exact boundary such as 3.5 s would notice.
    h.frameUntil(passStart + seconds - 1e-6);
  }

  double passStart = 0;
};

TEST_F(MenuAnimationsTest, PictureThreeSwellsFrom3Point5SecondsAndSettlesFrom4) {
  // Picture 3 belongs to step 3, which runs at 0.5 * 3 = 1.5 s and waits 0.5 * 4 = 2 s more. At
  // 3.5 s the swell is only about to start, so the scale is still exactly 1.
  at(3.5);
  engine::Vec3 atSwellStart = scaleOf(3);
  at(4.0);
  engine::Vec3 atSettleStart = scaleOf(3);
  at(4.25);
  engine::Vec3 settling = scaleOf(3);
  at(6);

  EXPECT_EQ(atSwellStart, engine::Vec3(1, 1, 1)) << str(atSwellStart);
  EXPECT_GT(atSettleStart.x, 1.05f);
  EXPECT_GT(atSettleStart.y, atSettleStart.x) << "y swells to 1.2, x to 1.15";
  EXPECT_LT(settling.x, atSettleStart.x);
  EXPECT_NEAR(scaleOf(3).x, 1, 1e-5);
  EXPECT_NEAR(scaleOf(3).y, 1, 1e-5);
}

// Step k of the pass runs at 0.5 k s and swells picture k after 0.5 (k + 1) s more.
TEST_F(MenuAnimationsTest, PictureKSwellsFromKPlusAHalfSeconds) {
  std::vector<double> swellStarts(9, -1);
  for (int frames = 0; h->time().time - passStart < 9; ++frames) {
    // Nine seconds at 60 frames a second are 540 frames. The two spare ones absorb rounding, and a
    // clock that doesn't advance ends the test instead of looping forever.
    ASSERT_LT(frames, 9 * 60 + 2) << "game time stands still";
    h.frame();
    // Only the first frame above 1 is kept for each picture. Picture 0 swells again in the second
    // pass, just after 5 s, and that must not replace its first time of 0.5 s.
    for (int k = 0; k < 9; ++k)
      if (swellStarts[k] < 0 && scaleOf(k).x > 1) swellStarts[k] = h->time().time - passStart;
  }

  for (int k = 0; k < 9; ++k) EXPECT_NEAR(swellStarts[k], k + 0.5, 1.5 / 60) << "picture " << k;
}

TEST_F(MenuAnimationsTest, NextPassBeginsFourAndAHalfSecondsAndOneFrameLater) {
  at(2.5);
  bool firstSettled = scaleOf(0) == engine::Vec3(1, 1, 1);
  // The second pass swells picture 0 again half a second after it began.
  at(5.0);
  // The second pass begins at 4.5 s plus one frame, so its first swell starts one frame after 5.0
  // s. Picture 0 is therefore at rest here and larger than 1 two frames later.
  bool stillAtRest = scaleOf(0).x == 1;
  h.frames(2);

  EXPECT_TRUE(firstSettled);
  EXPECT_TRUE(stillAtRest);
  EXPECT_GT(scaleOf(0).x, 1);
}

// The scene's start already swelled picture 0; it settles by 2 s.
TEST_F(MenuAnimationsTest, InCalmModeNoPictureSwellsAndTheChainGoesOnWhenItEnds) {
  h->setCalm(true);
  bool swelled = false;
  // The window of 9.5 s reaches past 8.5 s, when picture 8 as the last of the first pass would
  // have swelled.
  for (int frames = 0; h->time().time - passStart < 9.5; ++frames) {
    ASSERT_LT(frames, 9.5 * 60 + 2) << "game time stands still";
    h.frame();
    // Picture 0 was already swelling when calm mode was set, so it is left out for the first 2 s.
    // The other eight are watched from the first frame.
    const bool settledFirst = h->time().time - passStart > 2;
    for (int k = settledFirst ? 0 : 1; k < 9; ++k) swelled = swelled || scaleOf(k) != engine::Vec3(1, 1, 1);
  }
  h->setCalm(false);
  at(14.6);  // the fourth pass began at 13.5 s and three frames; picture 0 swells from 0.5 s into it

  EXPECT_FALSE(swelled);
  EXPECT_GT(scaleOf(0).x, 1.f);
}

TEST_F(MenuAnimationsTest, FewerThanNinePicturesAreRefusedWithALogLine) {
  load([this](engine::Runtime& rt) {
    auto& ui = canvas(rt).object();
    panel("Only", ui);
    add<MenuAnimations>(object("Menu"), {{"Images", {"Canvas/Only"}}});
  }, "Short");
  // One second goes past 0.5 s, when picture 0 would swell, so an unchanged scale shows that no
  // pass was started.
  h.step(1);

  EXPECT_TRUE(h.loggedContaining("'Images' needs 9 pictures, has 1"));
  EXPECT_EQ(h->find("Canvas/Only")->transform().localScale(), engine::Vec3(1, 1, 1));
}

TEST_F(PlayzoneTest, RandomAnimationGivesEachTappedObjectOneOfThreeOneSecondShakes) {
  RandomAnimation* shaker = nullptr;
  load([&](engine::Runtime&) { shaker = &add<RandomAnimation>(object("Shaker")); });
  const int n = 30;
  std::vector<engine::SceneObject*> objects;
  for (int i = 0; i < n; ++i) objects.push_back(&object("Toy" + std::to_string(i)));
  std::vector<int> moved(n, 0), turned(n, 0), scaled(n, 0);
  bool wholeNumbers = true;
  float largestMove = 0, largestTurn = 0;

  for (auto* o : objects) shaker->callOperation("PlayRandomAnmations", engine::Ref<engine::SceneObject>(o));
  // The shakes last one second, so 59 frames watch them without reaching their end. The flags stay
  // set once raised, and the extra 0.1 s after the loop lets the objects return to rest.
  for (int f = 0; f < 59; ++f) {
    h.frame();
    for (int i = 0; i < n; ++i) {
      engine::Transform& t = objects[i]->transform();
      engine::Vec3 p = t.localPosition();
      if (p != engine::Vec3()) moved[i] = 1;
      if (t.localEulerAngles() != engine::Vec3()) turned[i] = 1;
      if (t.localScale() != engine::Vec3(1, 1, 1)) scaled[i] = 1;
      // An object that isn't being moved sits at 0, which is whole too, so only a position shake
      // can clear this flag.
      wholeNumbers = wholeNumbers && p.x == std::round(p.x) && p.y == std::round(p.y);
      largestMove = std::max({largestMove, std::abs(p.x), std::abs(p.y)});
      largestTurn = std::max(largestTurn, std::abs(t.localEulerAngles().z));
    }
  }
  h.step(0.1);

  int kinds[3] = {0, 0, 0};
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(moved[i] + turned[i] + scaled[i], 1) << "object " << i << " shook in exactly one way";
    kinds[0] += moved[i];
    kinds[1] += turned[i];
    kinds[2] += scaled[i];
    engine::Transform& t = objects[i]->transform();
    EXPECT_EQ(t.localPosition(), engine::Vec3()) << "object " << i;
    EXPECT_EQ(t.localEulerAngles(), engine::Vec3()) << "object " << i;
    EXPECT_EQ(t.localScale(), engine::Vec3(1, 1, 1)) << "object " << i;
  }
  // With 30 objects and three equally likely kinds, one given kind would be missing with a chance
  // of (2/3)^30, about 5 in a million.
  EXPECT_GT(kinds[0], 0);
  EXPECT_GT(kinds[1], 0);
  EXPECT_GT(kinds[2], 0);
  EXPECT_TRUE(wholeNumbers) << "position shakes snap to whole units";
  EXPECT_LE(largestMove, 100.f);
  EXPECT_GT(largestMove, 10.f);
  EXPECT_LE(largestTurn, 200.f);
  EXPECT_GT(largestTurn, 20.f);
}

// Calm mode keeps every shaken value where it was, and the random numbers
// drawn after the shakes are the ones an ordinary run draws.
TEST_F(PlayzoneTest, InCalmModeRandomAnimationShakesNothing) {
  auto run = [this](bool calm) {
    RandomAnimation* shaker = nullptr;
    load([&](engine::Runtime&) { shaker = &add<RandomAnimation>(object("Shaker")); }, calm ? "Calm" : "Lively");
    h->setCalm(calm);
    h->random().seed(7);
    engine::SceneObject& toy = object("Toy");
    // A quarter unit is not a whole number, so a position shake that merely snapped the toy to
    // whole units would show up as movement.
    toy.transform().setLocalPosition({0.25f, 0, 0});
    bool still = true;
    for (int i = 0; i < 12; ++i) {
      shaker->callOperation("PlayRandomAnmations", engine::Ref<engine::SceneObject>(&toy));
      for (int f = 0; f < 20; ++f) {
        h.frame();
        const engine::Transform& t = toy.transform();
        still = still && t.localPosition() == engine::Vec3(0.25f, 0, 0) && t.localEulerAngles() == engine::Vec3() &&
                t.localScale() == engine::Vec3(1, 1, 1);
      }
    }
    h->setCalm(false);
    // The next number drawn stands for the generator's state. Both runs start from the same seed,
    // so the two results agree only if calm mode used up the same draws.
    return std::pair{still, h->random().range(0, 1 << 30)};
  };

  const auto [calmStill, afterCalm] = run(true);
  const auto [livelyStill, afterLively] = run(false);

  EXPECT_TRUE(calmStill) << "not even snapped to whole units";
  EXPECT_FALSE(livelyStill);
  EXPECT_EQ(afterCalm, afterLively);
}

class ShakeCameraTest : public PlayzoneTest {
 protected:
  ShakeCameraTest() {
    load([this](engine::Runtime& rt) {
      camera = &mainCamera(rt);
      shaker = &add<shakeCamera>(camera->object(), {{"shakeAmount", 0.25}});
    });
  }
  engine::Vec3 where() { return camera->transform().position(); }

  engine::Camera* camera = nullptr;
  shakeCamera* shaker = nullptr;
};

TEST_F(ShakeCameraTest, FirstFrameShakesOnceWithTheConfiguredAmountThenTheCameraIsStill) {
  // The load in the constructor has already run the first frame, so the start-up shake is over
  // when this is read. The camera's resting place before it was (0, 0, -10).
  engine::Vec3 afterFirst = where();
  h.step(1);

  EXPECT_EQ(h.countLogged("Shake"), 1);
  EXPECT_LE(engine::distance(afterFirst, {0, 0, -10}), 0.25f + 1e-6f);
  EXPECT_EQ(afterFirst.z, -10);
  EXPECT_EQ(where(), afterFirst);
}

TEST_F(ShakeCameraTest, ZeroDurationShakesExactlyOnce) {
  // Without this the "Shake" line of the start-up shake would be counted as well.
  h.clearLogs();
  engine::Vec3 before = where();

  shaker->CamShake(0.1f, 0);
  h.step(1);

  EXPECT_EQ(h.countLogged("Shake"), 1);
  EXPECT_LE(engine::distance(where(), before), 0.1f + 1e-6f);
}

TEST_F(ShakeCameraTest, OneSecondAtSixtyFramesTakesAboutSixtyStepsThatAddUpAndStay) {
  h.clearLogs();
  std::vector<engine::Vec3> path{where()};

  shaker->CamShake(0.5f, 1);
  for (int f = 0; f < 80; ++f) {
    h.frame();
    path.push_back(where());
  }

  int steps = h.countLogged("Shake");
  EXPECT_GE(steps, 60);
  EXPECT_LE(steps, 61);
  // The amount limits a single step, not the distance from the start, because the steps add up.
  for (std::size_t i = 1; i < path.size(); ++i) EXPECT_LE(engine::distance(path[i], path[i - 1]), 0.5f + 1e-5f);
  // Entry 0 is the place before the shake and entry i the place after frame i, so with one step a
  // frame this index follows the last step. The remaining frames, about twenty, would reveal a
  // drift back.
  EXPECT_EQ(path.back(), path[static_cast<std::size_t>(steps)]) << "nothing moves the camera back";
  EXPECT_GT(engine::distance(path.back(), path.front()), 0.f);
  EXPECT_EQ(path.back().z, -10);
}

TEST_F(ShakeCameraTest, InCalmModeTheCameraStaysWhileTheShakeCountsDown) {
  h->setCalm(true);
  h.clearLogs();
  const engine::Vec3 before = where();

  shaker->CamShake(0.5f, 1);
  // Half a second longer than the shake, so the countdown has run out before the log is counted.
  h.step(1.5);

  EXPECT_EQ(where(), before);
  EXPECT_GE(h.countLogged("Shake"), 60) << "the shake's own steps still run";
}

}  // namespace
}  // namespace playzone::test
