// Every bundled scene, once settled, runs its frames without touching the
// heap: a frame that allocates is one that can stall on a child's device.
// This binary counts every operator new (the benchmarks' counter), so it runs
// alone, outside the sanitizer tree, whose allocator this would replace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/placeholder_scenes.h"
#include "cli_fixture.h"
#include "platform/services.h"

namespace bench {
// Defined by the counting operator new (bench/alloc_count.cpp).
std::uint64_t allocations();
}  // namespace bench

namespace {

constexpr int kFps = 60;
// The benchmarks' steady window: the 61st second after the load.
constexpr int kSettleSeconds = 60;

struct SteadyCount {
  std::uint64_t allocations = 0;
  std::uint64_t worstFrame = 0;
};

SteadyCount countSteadySecond(const std::string& scene) {
  harness::Harness h(clitest::bundledConfig());
  clitest::installRecordingServices(h.dataFolder());
  app::addPlaceholderScenes(h.runtime());
  h->addFrameHook([](engine::Runtime& r) { platform::services().poll(r.time().realTime); });
  h.loadScene(scene);
  EXPECT_EQ(h->activeSceneName(), scene);
  h.step(kSettleSeconds, kFps);
  SteadyCount out;
  for (int i = 0; i < kFps; ++i) {
    const std::uint64_t before = bench::allocations();
    h.frame(1.f / kFps);
    const std::uint64_t made = bench::allocations() - before;
    out.allocations += made;
    out.worstFrame = std::max(out.worstFrame, made);
  }
  return out;
}

class SteadyFrames : public testing::TestWithParam<std::string> {};

TEST_P(SteadyFrames, AllocateNothingOnceTheSceneHasSettled) {
  const SteadyCount count = countSteadySecond(GetParam());
  EXPECT_EQ(count.allocations, 0u) << GetParam() << ": the worst frame allocated " << count.worstFrame << " times";
}

// The counter itself: a frame that does allocate must be seen.
TEST(SteadyFrameCounter, SeesAnAllocationMadeInAFrame) {
  harness::Harness h(clitest::bundledConfig());
  std::vector<std::string> kept;
  h->addFrameHook([&](engine::Runtime&) { kept.emplace_back(64, 'x'); });
  const std::uint64_t before = bench::allocations();
  h.frame();
  EXPECT_GE(bench::allocations() - before, 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryBundledScene, SteadyFrames,
                         testing::Values("MenuScene", "PlayZoneScene", "PlayRoomHome", "MiniGamesHome", "AirHockeyHome",
                                         "BasketBallHome", "BowlingHome", "CartoonHome", "DartHome", "FootballHome",
                                         "Gallery", "MathQuiz", "PaintingHome", "SolarSystemHome"),
                         [](const testing::TestParamInfo<std::string>& scene) { return scene.param; });

}  // namespace
