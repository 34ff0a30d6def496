#pragma once
// A harness with the mini-game and app components registered, a main camera at the
// origin (orthographic size 5 on 1280 x 720) and helpers to build pictures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/storage/assets.h"
#include "engine/render/camera.h"
#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"
#include "harness/harness.h"
#include "playhouse_fixture.h"

namespace minigames::test {

// Registers the mini-game components once per process.
void registerPaintingOnce();

// A width x height texture of one colour, registered as texture and sprite `name`.
std::shared_ptr<engine::Sprite> addPicture(engine::Runtime& rt, const std::string& name, int width, int height,
                                           engine::Color32 color = {200, 40, 40, 255});

using playhouse::test::addMainCamera;

class PaintingTest : public ::testing::Test {
 protected:
  explicit PaintingTest(harness::HarnessConfig config = {}) : h(std::move(config)) { registerPaintingOnce(); }

  // Builds a scene in code under `name` and loads it (one frame runs).
  void loadBuilt(const std::string& name, std::function<void(engine::Runtime&)> build) {
    h->scenes().add(name, std::move(build));
    h.loadScene(name);
  }

  harness::Harness h;
};

}  // namespace minigames::test
