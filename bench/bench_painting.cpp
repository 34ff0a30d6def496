// One stroke frame of the scratch eraser on a 2048 x 2048 picture with a
// brush of radius 40 moving 60 pixels, against its floors: clearing the same
// capsule's pixels in a bare loop, and a memcpy of the bytes the renderer
// uploads; the whole frame is also set against copying the whole picture.
// Then the fill of a full 1024 x 1024 colouring page.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_display.h"
#include "minigames/brush_stroke.h"
#include "minigames/delete_sprite.h"
#include "minigames/painting/flood_fill.h"
#include "sdl/texture_cache.h"

namespace {

constexpr int kSide = 2048;
constexpr int kRadius = 40;
// The stroke step: 60 pixels to the right through the middle of the picture.
constexpr minigames::PixelPoint kFrom{1000, 1024}, kTo{1060, 1024};

// A runtime with the cover at the origin: 2048 pixels over 20.48 world units.
struct Cover {
  engine::Runtime runtime{engine::RuntimeConfig{}};
  minigames::DeleteSprite* eraser = nullptr;
  engine::Collider* collider = nullptr;

  Cover() {
    auto texture = std::make_shared<engine::Texture>("cover", kSide, kSide);
    for (auto& p : texture->pixels()) p = {180, 180, 190, 255};
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "cover";
    sprite->texture = texture;
    sprite->rect = {0, 0, kSide, kSide};
    auto& o = runtime.createObject("Cover");
    o.addComponent<engine::SpriteDisplay>().sprite = sprite;
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = {kSide / 100.f, kSide / 100.f};
    box.shapeChanged();
    collider = &box;
    eraser = &o.addComponent<minigames::DeleteSprite>();
    eraser->erSize = kRadius;
    runtime.frame(1.f / 60);
  }
  engine::Vec2 world(minigames::PixelPoint p) const {
    const float half = static_cast<float>(kSide) / 200.f;
    return {(static_cast<float>(p.x) + 0.5f) / 100.f - half, (static_cast<float>(p.y) + 0.5f) / 100.f - half};
  }
  // One frame of a stroke, as the eraser's update makes it.
  void strokeStep() {
    eraser->Drawing = true;
    eraser->lastPos = kFrom;
    eraser->hit = {collider, world(kTo)};
    eraser->UpdateTexture();
  }
};

// The renderer's texture cache on SDL's software renderer.
struct Screen {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::unique_ptr<sdl::TextureCache> cache = std::make_unique<sdl::TextureCache>(renderer);
  ~Screen() {
    cache.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

void BM_EraseStep(benchmark::State& state) {
  Cover cover;
  for (auto _ : state) {
    cover.strokeStep();
    benchmark::DoNotOptimize(cover.eraser->m_Colors.data());
  }
}
BENCHMARK(BM_EraseStep);

void BM_EraseFloorBareLoop(benchmark::State& state) {
  std::vector<engine::Color32> pixels(static_cast<std::size_t>(kSide) * kSide, {180, 180, 190, 255});
  struct Run {
    int y, x0, x1;
  };
  std::vector<Run> runs;
  minigames::paintBrush({kFrom, kTo, kRadius}, kSide, kSide, [&](int y, int x0, int x1) {
    runs.push_back({y, x0, x1});
  });
  for (auto _ : state) {
    for (const Run& r : runs)
      std::memset(static_cast<void*>(&pixels[static_cast<std::size_t>(r.y) * kSide + r.x0]), 0,
                  static_cast<std::size_t>(r.x1 - r.x0) * 4);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EraseFloorBareLoop);

void BM_StrokeFrameEraseAndUpload(benchmark::State& state) {
  Cover cover;
  Screen screen;
  screen.cache->get(cover.eraser->m_Texture);
  for (auto _ : state) {
    cover.strokeStep();
    benchmark::DoNotOptimize(screen.cache->get(cover.eraser->m_Texture));
  }
  engine::PixelRect box = minigames::brushBox({kFrom, kTo, kRadius}, kSide, kSide);
  state.counters["uploaded_bytes"] = static_cast<double>(box.width) * box.height * 4;
}
BENCHMARK(BM_StrokeFrameEraseAndUpload);

void BM_UploadFloorMemcpyOfTheUploadedBytes(benchmark::State& state) {
  engine::PixelRect box = minigames::brushBox({kFrom, kTo, kRadius}, kSide, kSide);
  std::vector<char> from(static_cast<std::size_t>(box.width) * box.height * 4, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UploadFloorMemcpyOfTheUploadedBytes);

void BM_CopyOfTheWholePicture(benchmark::State& state) {
  std::vector<char> from(static_cast<std::size_t>(kSide) * kSide * 4, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyOfTheWholePicture);

void BM_FloodFillOfAFullPage(benchmark::State& state) {
  constexpr int kPage = 1024;
  std::vector<engine::Color32> page(static_cast<std::size_t>(kPage) * kPage, {255, 255, 255, 255});
  // A frame of lines around the page and a few strokes across it that the
  // fill has to go round.
  for (int i = 0; i < kPage; ++i) {
    page[i] = page[static_cast<std::size_t>(kPage - 1) * kPage + i] = {0, 0, 0, 255};
    page[static_cast<std::size_t>(i) * kPage] = page[static_cast<std::size_t>(i) * kPage + kPage - 1] = {0, 0, 0, 255};
    if (i > 100 && i < 900) page[static_cast<std::size_t>(i) * kPage + 300] = page[512 * kPage + i] = {0, 0, 0, 255};
  }
  minigames::FloodFill fill;
  fill.setLines(page, kPage, kPage);
  bool red = false;
  for (auto _ : state) {
    red = !red;
    benchmark::DoNotOptimize(fill.fill(page, kPage, kPage, 600, 700,
                                       red ? engine::Color32{255, 0, 0, 255} : engine::Color32{0, 0, 255, 255}));
  }
}
BENCHMARK(BM_FloodFillOfAFullPage)->Unit(benchmark::kMillisecond);

}  // namespace
