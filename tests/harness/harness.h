#pragma once
// The headless harness every test uses: a runtime with a temporary data
// folder, frames stepped at exact frame times, pointer input at screen or
// world points, pause and resume, and recordings of the log, scene loads
// and preference writes. A line of the fault boundary (a handler that threw)
// fails the test when the harness ends, unless the test expects one.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/pointer_driver.h"
#include "engine/core/runtime.h"

namespace harness {

struct HarnessConfig {
  std::vector<std::filesystem::path> assetFolders{};  // defaults to tests/assets
  int screenWidth = 1280;
  int screenHeight = 720;
  std::uint64_t seed = 1;
  std::filesystem::path dataFolder{};  // defaults to a fresh temporary folder
};

struct PrefWrite {
  std::string key;
  std::optional<std::int32_t> value;  // nullopt: deleted
};

class Harness {
 public:
  explicit Harness(HarnessConfig config = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  engine::Runtime& runtime() { return *runtime_; }
  engine::Runtime* operator->() { return runtime_.get(); }
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

  // Frames.
  void frame(float dt = 1.f / 60.f);
  void frames(int count, float dt = 1.f / 60.f);
  // Runs round(seconds * fps) frames of exactly 1/fps each.
  void step(double seconds, int fps = 60);
  // Runs frames of `dt` until game time reaches `t`, with a bound on the
  // frames: a clock that stands still fails the test instead of hanging it.
  void frameUntil(double t, float dt = 1.f / 60.f);

  // Pointer at screen pixels (origin bottom left); takes effect next frame.
  void pressScreen(engine::Vec2 p);
  void moveScreen(engine::Vec2 p);
  void releaseScreen(engine::Vec2 p);
  // Press, a frame, release, a frame.
  void tapScreen(engine::Vec2 p);
  // Press at `from`, move in `steps` frames to `to`, release there.
  void dragScreen(engine::Vec2 from, engine::Vec2 to, int steps = 10);
  // The same at world points, through the main camera.
  engine::Vec2 toScreen(engine::Vec3 world) const;
  void pressWorld(engine::Vec3 p) { pressScreen(toScreen(p)); }
  void moveWorld(engine::Vec3 p) { moveScreen(toScreen(p)); }
  void releaseWorld(engine::Vec3 p) { releaseScreen(toScreen(p)); }
  void tapWorld(engine::Vec3 p) { tapScreen(toScreen(p)); }
  void dragWorld(engine::Vec3 from, engine::Vec3 to, int steps = 10) { dragScreen(toScreen(from), toScreen(to), steps); }

  // Application pause / resume, delivered at the next frame.
  void pause() { runtime_->setPaused(true); }
  void resume() { runtime_->setPaused(false); }

  // Recordings.
  const std::vector<std::string>& logs() const { return logs_; }
  bool logged(const std::string& text) const;          // a line equal to text
  bool loggedContaining(const std::string& part) const;
  int countLogged(const std::string& text) const;
  void clearLogs() { logs_.clear(); }
  // Lines of the fault boundary so far (clearLogs keeps them).
  const std::vector<std::string>& faultLines() const { return faultLines_; }
  // The test provokes faults on purpose: their lines do not fail it.
  void expectFaults() { faultsExpected_ = true; }
  const std::vector<std::string>& sceneLoads() const { return sceneLoads_; }
  const std::vector<PrefWrite>& prefWrites() const { return prefWrites_; }

  // Loads a scene at once (it must be in the catalogue) and runs one frame
  // so its components have started.
  void loadScene(const std::string& name);

 private:
  std::filesystem::path dataFolder_;
  bool ownsDataFolder_ = false;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<engine::PointerDriver> pointer_;
  std::vector<std::string> logs_;
  std::vector<std::string> faultLines_;
  const engine::FaultBoundary* faults_ = nullptr;
  std::size_t faultsSeen_ = 0;
  bool faultsExpected_ = false;
  std::vector<std::string> sceneLoads_;
  std::vector<PrefWrite> prefWrites_;
  int sinkId_ = 0;
};

// A fresh empty folder under the system's temporary folder.
std::filesystem::path makeTempFolder(const std::string& prefix);
// Bytes held from the allocator now (the address sanitizer's count in its
// build, mallinfo2 elsewhere): what a step of a test cost in memory.
std::size_t liveHeapBytes();

}  // namespace harness
