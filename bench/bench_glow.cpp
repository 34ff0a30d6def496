// One frame of the selective glow at 1280 x 720 on SDL's software renderer
// (B11/ours) against the same frame of the same scene without the glow
// (B11/floor): twelve sprites, three of them glowing, the program's renderer,
// on a screen of the window surfaces' usual ARGB8888 pixels; standing still
// (B11) and all moving (B11moving).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>

#include "engine/render/camera.h"
#include "engine/core/runtime.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_display.h"
#include "minigames/glow/selective_glow.h"
#include "sdl/sdl_renderer.h"

namespace {

// Each k gets its own texture and red level, 40 for k = 0 up to 227 for k = 11; from k = 13 the
// sum would no longer fit the byte.
std::shared_ptr<engine::Sprite> square(int k) {
  auto t = std::make_shared<engine::Texture>("square" + std::to_string(k), 64, 64);
  for (auto& p : t->pixels()) p = {static_cast<std::uint8_t>(40 + 17 * k), 180, 90, 255};
  t->markChanged();
  auto s = std::make_shared<engine::Sprite>();
  s->name = t->name();
  s->texture = t;
  s->rect = {0, 0, 64, 64};
  s->pixelsPerUnit = 0.64f;
  return s;
}

struct Scene {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  engine::Runtime runtime{engine::RuntimeConfig{}};
  std::unique_ptr<sdl::SdlRenderer> renderer = std::make_unique<sdl::SdlRenderer>(sdl, false);

  explicit Scene(bool glow) {
    renderer->setLetterbox({0, 0, 1280, 720});
    auto& cam = runtime.createObject("Main Camera");
    cam.transform().setPosition({0, 0, -10});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.orthographicSize = 360;
    auto glowing = std::make_shared<engine::Shader>("SpriteGlowing", "sprite");
    glowing->setTag("RenderType", "Glow");
    for (int k = 0; k < 12; ++k) {
      auto& o = runtime.createObject("Sprite" + std::to_string(k));
      // Places run from x = -550 to 550 in steps of 100, even k at y = -120 and odd k at 120.
      o.transform().setPosition({-550.f + 100.f * static_cast<float>(k), k % 2 ? 120.f : -120.f, 0});
      auto& sd = o.addComponent<engine::SpriteDisplay>();
      sd.sprite = square(k);
      // Sprites 0, 4 and 8 share the one tagged shader.
      if (k % 4 == 0) sd.shader = glowing;
    }
    if (glow) {
      auto& g = cam.addComponent<minigames::SelectiveGlow>();
      auto replace = std::make_shared<engine::Shader>("GlowReplace", "replacement");
      // The key is the RenderType value set on the glowing sprites' shader above; the two strings
      // have to stay equal.
      replace->addCounterpart("Glow", {});
      auto blur = std::make_shared<engine::Shader>("GlowBlur", "fourTapDownsample");
      blur->setReads("__RenderTex");
      g.renderGlowShader = replace;
      g.blurShader = blur;
      g.compositeShader = std::make_shared<engine::Shader>("GlowComposite", "glowComposite");
    }
    runtime.setRenderer(renderer.get());
    // Runs one frame before the timed loop, so first-frame work stays out of the measurement.
    runtime.frame(1.f / 60);
  }
  // Members outlive this body, so the runtime must let go of the renderer before it is destroyed.
  // The surface goes last because the SDL renderer draws into it.
  ~Scene() {
    runtime.setRenderer(nullptr);
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
};

// `moving`: every sprite steps a pixel each frame, so nothing drawn before
// can be kept (B11moving); else the scene stands still (B11).
void B11(benchmark::State& state, bool glow, bool moving) {
  Scene scene(glow);
  float step = 1;
  for (auto _ : state) {
    if (moving) {
      scene.runtime.forEachComponent<engine::SpriteDisplay>([&](engine::SpriteDisplay& sd) {
        engine::Vec3 at = sd.transform().position();
        sd.transform().setPosition({at.x + step, at.y, at.z});
      });
      step = -step;
    }
    scene.runtime.frame(1.f / 60);
    benchmark::DoNotOptimize(scene.surface->pixels);
  }
}

const bool registered = [] {
  benchmark::RegisterBenchmark("B11/ours", B11, true, false)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("B11/floor", B11, false, false)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("B11moving/ours", B11, true, true)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("B11moving/floor", B11, false, true)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
