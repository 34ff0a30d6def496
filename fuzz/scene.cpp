// Scene files as `playnest check` reads them: the loader's checks at the
// door, every field of every registered class, the classes' own rules.
#include <cstdint>

#include "cli/all_components.h"
#include "cli/check_command.h"
#include "engine/core/runtime.h"
#include "fuzz_support.h"

namespace {

engine::Runtime& checkingRuntime() {
  static engine::Runtime& rt = []() -> engine::Runtime& {
    cli::registerAllComponents();
    engine::RuntimeConfig config;
    config.assetFolders = {fuzz::assetsFolder(), fuzz::generatedFolder()};
    static engine::Runtime runtime(config);
    return runtime;
  }();
  return rt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Runtime& rt = checkingRuntime();
  auto file = fuzz::writeScratchFile("Fuzzed.json", fuzz::text(data, size));

  cli::checkSceneFile(rt, file);

  fuzz::require(rt.allObjects().empty(), "a checked scene leaves no object behind");
  return 0;
}
