#pragma once
// A match scene file as the program loads it (with stand-ins for the
// generated pictures and sounds), and helpers for scripted play.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/text.h"
#include "engine/core/runtime.h"
#include "harness/harness.h"
#include "sports/match_score.h"

namespace sports::test {

void registerOnce();

class SportsSceneTest : public ::testing::Test {
 public:
  explicit SportsSceneTest(const std::string& scene);

  engine::SceneObject& object(const std::string& path);
  template <class T>
  T& component(const std::string& path) {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }
  engine::Vec2 at(const std::string& path) { return object(path).transform().position().xy(); }
  MatchScore& match() { return *h->findComponent<MatchScore>(); }
  // Log lines other than the ones the scene writes on purpose.
  std::vector<std::string> unexpectedLogs() const;
  // Clip names played since the start (or the last clearPlays).
  int playsOf(const std::string& clip) { return static_cast<int>(h->audio().playsOf(clip).size()); }
  // A flick on the screen from one world point to another, over a few frames.
  void flick(engine::Vec2 from, engine::Vec2 to, int frames = 4);

  harness::Harness h;
};

}  // namespace sports::test
