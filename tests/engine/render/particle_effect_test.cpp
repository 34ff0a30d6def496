// Particle effect: play, stop, bursts, rate, emission, world-space particles.
#include <gtest/gtest.h>

#include "engine/render/particle_effect.h"
#include "harness/harness.h"

using namespace engine;

namespace {

class ParticleEffectTest : public ::testing::Test {
 protected:
  harness::Harness h;
  SceneObject& obj = h->createObject("Burst");
  ParticleEffect& fx = obj.addComponent<ParticleEffect>();

  void SetUp() override {
    fx.clear();
    fx.rate = 0;
    fx.burstCount = 5;
    fx.startSpeed = 2;
    fx.lifetime = 1;
    fx.startColor = {1, 0.5f, 0, 0.8f};
  }
};

TEST_F(ParticleEffectTest, PlayBurstsAtTheCurrentWorldPosition) {
  obj.transform().setPosition({3, -2, 0});

  fx.play();

  EXPECT_TRUE(fx.isPlaying());
  ASSERT_EQ(fx.particles().size(), 5u);
  for (const Particle& p : fx.particles()) {
    EXPECT_EQ(p.position, (Vec3{3, -2, 0}));
    EXPECT_EQ(p.color, fx.startColor);
    EXPECT_NEAR(p.velocity.length(), 2.f, 1e-4f);
  }
}

TEST_F(ParticleEffectTest, StopEndsEmissionButParticlesLiveOutTheirLifetime) {
  fx.play();
  h.step(0.5);

  fx.stop();
  obj.transform().setPosition({100, 0, 0});
  h.frame();

  EXPECT_FALSE(fx.isPlaying());
  EXPECT_TRUE(fx.isAlive());
  ASSERT_EQ(fx.particles().size(), 5u);
  for (const Particle& p : fx.particles()) {
    EXPECT_NEAR(distance(p.position, Vec3{}), 2.f * (0.5f + 1.f / 60.f), 1e-3f);
    EXPECT_LT(p.color.a, 0.8f * 0.5f);
  }
  h.step(0.6);
  EXPECT_TRUE(fx.particles().empty());
  EXPECT_FALSE(fx.isAlive());
}

TEST_F(ParticleEffectTest, RateAndEmissionTable) {
  struct Case {
    float rate;
    bool emission;
    int burst;
    std::size_t expected;  // particles after 1 s with a 5 s lifetime
  };
  const Case cases[] = {{10, true, 0, 10}, {10, true, 3, 13}, {30, true, 0, 30}, {10, false, 3, 0}};
  for (const Case& c : cases) {
    fx.clear();
    fx.lifetime = 5;
    fx.rate = c.rate;
    fx.emissionEnabled = c.emission;
    fx.burstCount = c.burst;

    fx.play();
    h.step(1.0);

    EXPECT_NEAR(static_cast<double>(fx.particles().size()), static_cast<double>(c.expected), 1.0)
        << "rate " << c.rate << " emission " << c.emission << " burst " << c.burst;
    EXPECT_TRUE(fx.isPlaying());
  }
}

TEST_F(ParticleEffectTest, PassWithoutLoopEndsAfterItsDuration) {
  fx.loop = false;
  fx.duration = 0.5f;

  fx.play();
  h.step(0.4);
  EXPECT_TRUE(fx.isPlaying());
  h.step(0.2);

  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(ParticleEffectTest, LoopingEffectBurstsAgainEachPass) {
  fx.loop = true;
  fx.duration = 0.5f;
  fx.lifetime = 10;

  fx.play();
  h.step(1.1);

  EXPECT_EQ(fx.particles().size(), 15u);
}

TEST_F(ParticleEffectTest, MaxParticlesCapsTheCount) {
  fx.maxParticles = 3;

  fx.play();

  EXPECT_EQ(fx.particles().size(), 3u);
}

}  // namespace
