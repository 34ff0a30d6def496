#pragma once
// A harness with the play-house and Play Zone components registered, every
// static of the play house reset, a main camera at the origin (orthographic
// size 5 on 1280 x 720: 72 pixels per unit) and helpers to build the objects
// the games need.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/render/camera.h"
#include "engine/physics/collider.h"
#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"
#include "harness/configure_fields.h"
#include "harness/harness.h"
#include "playhouse/playhouse_components.h"
#include "playhouse/savehome_audio.h"
#include "playzone/playzone_components.h"

namespace playhouse::test {

// Where the play-house camera rests for each of its thirteen stations.
inline constexpr float kStationX[13] = {21.2f,  41.2f,  61.7f,   81.8f,  102.2f, 122.1f, 142.55f,
                                        162.7f, 182.95f, 203.5f, 223.7f, 244.2f, 264.4f};

// Puts every process-wide flag and counter of the play house back to its
// value at static initialisation.
void resetPlayhouseStatics();

// Registers the play-house, Play Zone and app components, once per process:
// registering a class again would replace the description live components use.
void registerOnce();

// Sets reflected fields from JSON, as a scene file would; object references
// are paths of live objects.
using harness::configure;

std::shared_ptr<engine::AudioClip> makeClip(engine::Runtime& rt, const std::string& name, float length = 0.5f);

// An object "Main Camera" tagged "MainCamera" at (0, 0, -10).
engine::Camera& addMainCamera(engine::Runtime& rt);

// A play-house catalogue whose clips are named after their fields
// ("kidsCheering", "drag", ...; list entries "NumbersSaying0", ...).
SavehomeAudio& addHouseCatalogue(engine::Runtime& rt, const std::string& name = "HouseSounds");

harness::HarnessConfig seeded(std::uint64_t seed);

class PlayhouseTest : public ::testing::Test {
 protected:
  explicit PlayhouseTest(harness::HarnessConfig config = {}) : h(std::move(config)) {
    registerOnce();
    resetPlayhouseStatics();
  }
  ~PlayhouseTest() override { resetPlayhouseStatics(); }

  // Builds a scene in code under `name` and loads it (one frame runs).
  void loadBuilt(const std::string& name, std::function<void(engine::Runtime&)> build) {
    h->scenes().add(name, std::move(build));
    h.loadScene(name);
  }

  engine::SceneObject& object(const std::string& name) {
    engine::SceneObject* o = h->find(name);
    if (!o) throw std::runtime_error("no object named " + name);
    return *o;
  }
  engine::Vec3 pos(const std::string& name) { return object(name).transform().position(); }

  // Clip names of the plays since the last clearPlays.
  std::vector<std::string> played();
  int playsOf(const std::string& clip) { return static_cast<int>(h->audio().playsOf(clip).size()); }

  harness::Harness h;
};

// "(x, y, z)" for failure messages.
std::string show(engine::Vec3 v);
// Component-wise within `eps`.
bool near(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f);

}  // namespace playhouse::test
