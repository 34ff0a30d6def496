#pragma once
// A harness with the mini-game components registered and helpers for the
// sounds the match components play.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "harness/harness.h"
#include "playhouse_fixture.h"

namespace minigames::test {

// Registers the mini-game components once per process.
void registerOnce();

using playhouse::test::makeClip;

class MatchTest : public ::testing::Test {
 protected:
  MatchTest() { registerOnce(); }

  // Clip names of the plays since the last clearPlays.
  std::vector<std::string> played() const;
  int playsOf(const std::string& clip) { return static_cast<int>(h->audio().playsOf(clip).size()); }

  harness::Harness h;
};

}  // namespace minigames::test
