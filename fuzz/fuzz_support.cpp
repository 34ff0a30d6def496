#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/log.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {
// Refusals are the normal outcome for fuzzed input; printing each one would
// drown the fuzzer's own report.
const int quietLog = engine::addLogSink([](std::string_view) {});
}  // namespace

std::string_view text(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

namespace {
// Removed when the program ends normally (the plain driver); libFuzzer ends
// without destructors, and `./dev fuzz` removes the folder holding it.
struct Scratch {
  fs::path folder = fs::temp_directory_path() / ("playnest-fuzz-" + std::to_string(::getpid()));
  Scratch() { fs::create_directories(folder); }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};
}  // namespace

const fs::path& scratchFolder() {
  static const Scratch scratch;
  return scratch.folder;
}

void emptyScratchFolder() {
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(scratchFolder(), ec)) fs::remove_all(entry.path(), ec);
}

fs::path writeScratchFile(const std::string& name, std::string_view bytes) {
  fs::path file = scratchFolder() / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: property broken: %s\n", what);
  std::abort();
}

fs::path assetsFolder() { return PLAYNEST_FUZZ_ASSETS; }
fs::path generatedFolder() { return PLAYNEST_FUZZ_GENERATED; }

}  // namespace fuzz
