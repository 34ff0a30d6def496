// The cartoon room's video path: decoding and converting one second of a
// packaged cartoon (open included) as the decoder does it for a player, and
// the upload of one decoded frame into a texture against a memcpy of the
// same bytes. One second of video per iteration: the real time per
// iteration is the fraction of one core (and of the decode thread) it takes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/video/video_player.h"
#include "shell/ffmpeg_decoder.h"

namespace {

const std::filesystem::path kCartoon = std::filesystem::path(PLAYNEST_GENERATED) / "video" / "cartoon_counting.webm";

void BM_DecodeOneSecondOfACartoon(benchmark::State& state) {
  engine::Runtime rt(engine::RuntimeConfig{});
  shell::FfmpegDecoder decoder;
  decoder.setWaitForFrames(true);
  engine::VideoPlayer::setDecoder(&decoder);
  auto clip = std::make_shared<engine::VideoClip>();
  clip->name = "cartoon_counting";
  clip->file = kCartoon;
  auto& player = rt.createObject("Screen").addComponent<engine::VideoPlayer>();
  player.playOnAwake = false;
  player.clip = clip;
  for (auto _ : state) {
    player.stop();
    player.play();
    while (!player.isPrepared() || (player.frame() < 15 && player.isPlaying())) rt.frame(1.f / 15.f);
  }
  player.stop();
  engine::VideoPlayer::setDecoder(nullptr);
}
BENCHMARK(BM_DecodeOneSecondOfACartoon)->UseRealTime()->Unit(benchmark::kMillisecond);

constexpr int kWidth = 320, kHeight = 180;

void BM_UploadAFrame(benchmark::State& state) {
  std::vector<std::uint8_t> frame(kWidth * kHeight * 4, 7);
  engine::Texture texture("screen", kWidth, kHeight);
  for (auto _ : state) {
    shell::uploadFrame(frame.data(), kWidth, kHeight, texture);
    benchmark::DoNotOptimize(texture.pixels().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frame.size()));
}
BENCHMARK(BM_UploadAFrame)->Name("B12/ours");

void BM_MemcpyAFrame(benchmark::State& state) {
  std::vector<std::uint8_t> frame(kWidth * kHeight * 4, 7), copy(frame.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), frame.data(), frame.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frame.size()));
}
BENCHMARK(BM_MemcpyAFrame)->Name("B12/floor");

}  // namespace
