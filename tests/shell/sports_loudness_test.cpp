// The sports scenes' sounds that play together stay below full scale: at the
// whistle and the spoken instruction that follows it, and at a goal with its
// horn and its voice, the peaks of everything sounding, each at its volume,
// add up to less than the loudest sample there is.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>

#include "app/placeholder_scenes.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/rigid_body.h"
#include "shell_fixture.h"
#include "sports/match_score.h"

namespace {

// The loudest sample of a generated clip, 0 to 1 of full scale.
double peakOf(const std::string& clip) {
  static std::map<std::string, double> known;
  if (auto it = known.find(clip); it != known.end()) return it->second;
  std::ifstream in(std::string(PLAYNEST_GENERATED) + "/audio/" + clip + ".wav", std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  int peak = 0;
  // 16-bit PCM after a 44-byte header, as the generators write it.
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
    const auto s = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  return known[clip] = peak / 32768.0;
}

// The sum over what sounds now of each clip's peak at its volume.
double together(engine::Runtime& rt, std::string& what) {
  double sum = 0;
  what.clear();
  for (const engine::Voice* v : rt.audio().sounding()) {
    const engine::AudioSource* source = v->source.tryGet();
    if (!v->clip || !source) continue;
    sum += peakOf(v->clip->name) * source->volume() * v->volumeScale;
    what += v->clip->name + " ";
  }
  return sum;
}

TEST(SportsLoudness, TheStartAndAGoalStayBelowFullScale) {
  for (const char* scene : {"AirHockeyHome", "FootballHome", "BasketBallHome", "BowlingHome", "DartHome"}) {
    harness::Harness h(shelltest::bundledConfig(1280, 720));
    shelltest::installRecordingServices(h.dataFolder());
    app::addPlaceholderScenes(h.runtime());
    h.loadScene(scene);
    double loudest = 0;
    std::string what, at;
    auto watch = [&](double seconds) {
      for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        h.frame();
        const double now = together(h.runtime(), what);
        if (now > loudest) loudest = now, at = what;
      }
    };
    // The whistle with the instruction over it, until both are done.
    watch(6);
    // A goal: what the match plays for the child's score.
    h->findComponent<sports::MatchScore>()->onChildScores.invoke();
    watch(2);
    EXPECT_LT(loudest, 1.0) << scene << ": " << at << "peak together at " << loudest << " of full scale";
    EXPECT_GT(loudest, 0.3) << scene << ": nothing sounded";
  }
}

}  // namespace
